// The engine built with MPI. MPI is initialised only when an MPI launcher
// started the process, so that the engine started on its own (as the control
// program starts it) does not depend on an MPI run-time environment.
#include <mpi.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "run/cluster.h"

namespace lumora {

namespace {

// Open MPI's launcher, and PMI / PMIx launchers such as a batch scheduler's.
bool started_by_mpi_launcher() {
  for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_SIZE"}) {
    if (std::getenv(name) != nullptr) return true;
  }
  return false;
}

}  // namespace

ClusterSession::ClusterSession(int& argc, char**& argv) {
  if (!started_by_mpi_launcher()) return;
  int provided = 0;
  // Worker threads never call MPI; the main thread alone does.
  MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
  MPI_Comm_rank(MPI_COMM_WORLD, &cluster_.rank);
  MPI_Comm_size(MPI_COMM_WORLD, &cluster_.ranks);
}

ClusterSession::~ClusterSession() {
  int initialised = 0;  // only a process an MPI launcher started has MPI running
  MPI_Initialized(&initialised);
  if (initialised) MPI_Finalize();
}

void sum_to_rank_zero(const Cluster& cluster, std::vector<std::int64_t>& values) {
  if (cluster.ranks == 1) return;
  const int count = static_cast<int>(values.size());
  if (cluster.rank == 0) {
    MPI_Reduce(MPI_IN_PLACE, values.data(), count, MPI_INT64_T, MPI_SUM, 0, MPI_COMM_WORLD);
  } else {
    MPI_Reduce(values.data(), nullptr, count, MPI_INT64_T, MPI_SUM, 0, MPI_COMM_WORLD);
  }
}

std::vector<std::string> gather_to_rank_zero(const Cluster& cluster, const std::string& text) {
  if (cluster.ranks == 1) return {text};
  const bool lead = cluster.rank == 0;
  int length = static_cast<int>(text.size());
  std::vector<int> lengths(lead ? cluster.ranks : 0);
  MPI_Gather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
  std::vector<int> offsets(lengths.size());
  int total = 0;
  for (std::size_t r = 0; r < lengths.size(); ++r) {
    offsets[r] = total;
    total += lengths[r];
  }
  std::string all(static_cast<std::size_t>(total), '\0');
  MPI_Gatherv(text.data(), length, MPI_CHAR, all.data(), lengths.data(), offsets.data(), MPI_CHAR,
              0, MPI_COMM_WORLD);
  std::vector<std::string> texts;
  for (std::size_t r = 0; r < lengths.size(); ++r)
    texts.push_back(all.substr(static_cast<std::size_t>(offsets[r]), lengths[r]));
  return texts;
}

std::string broadcast_from_rank_zero(const Cluster& cluster, const std::string& text) {
  if (cluster.ranks == 1) return text;
  int length = static_cast<int>(text.size());
  MPI_Bcast(&length, 1, MPI_INT, 0, MPI_COMM_WORLD);
  std::string received = cluster.rank == 0 ? text : std::string(length, '\0');
  MPI_Bcast(received.data(), length, MPI_CHAR, 0, MPI_COMM_WORLD);
  return received;
}

void wait_for_all(const Cluster& cluster) {
  if (cluster.ranks > 1) MPI_Barrier(MPI_COMM_WORLD);
}

void abort_other_ranks(const Cluster& cluster, int status) {
  if (cluster.ranks > 1) MPI_Abort(MPI_COMM_WORLD, status);
}

}  // namespace lumora
