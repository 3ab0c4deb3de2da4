#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {

// The processes of one run. Built with MPI and started by an MPI launcher
// (mpirun, or srun under a batch scheduler), the engine runs as `ranks`
// processes; otherwise as one. Only the calling (main) thread of a process
// uses these.
struct Cluster {
  int rank = 0;
  int ranks = 1;
};

// Joins the run's processes; under an MPI launcher this initialises MPI, and
// the returned session finalises it when it ends.
class ClusterSession {
 public:
  ClusterSession(int& argc, char**& argv);
  ~ClusterSession();
  ClusterSession(const ClusterSession&) = delete;
  ClusterSession& operator=(const ClusterSession&) = delete;

  const Cluster& cluster() const { return cluster_; }

 private:
  Cluster cluster_;
};

// Adds `values` element by element over all processes into rank 0's copy (the
// others' copies are left as they were). Integer addition: exact, in any order.
void sum_to_rank_zero(const Cluster& cluster, std::vector<std::int64_t>& values);

// Every process's `text`, in rank order, on rank 0; nothing on the others.
std::vector<std::string> gather_to_rank_zero(const Cluster& cluster, const std::string& text);

// Rank 0's `text` on every process.
std::string broadcast_from_rank_zero(const Cluster& cluster, const std::string& text);

// Returns on every process once all have called it.
void wait_for_all(const Cluster& cluster);

// Ends every process of the run with `status` (after an error on one of them,
// so that none waits for it forever). Returns only on a single process.
void abort_other_ranks(const Cluster& cluster, int status);

}  // namespace lumora
