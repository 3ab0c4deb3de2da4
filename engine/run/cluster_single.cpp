// The engine built without MPI: one process.
#include "run/cluster.h"

namespace lumora {

// With one process there is nothing to start or end, so both are empty.
ClusterSession::ClusterSession(int&, char**&) {}
ClusterSession::~ClusterSession() = default;

// This process's sums are already the whole run's, so they stay as they are.
void sum_to_rank_zero(const Cluster&, std::vector<std::int64_t>&) {}
// The gathered list holds just this process's own text.
std::vector<std::string> gather_to_rank_zero(const Cluster&, const std::string& text) {
  return {text};
}
std::string broadcast_from_rank_zero(const Cluster&, const std::string& text) {
  return text;
}
void wait_for_all(const Cluster&) {}
void abort_other_ranks(const Cluster&, int) {}

}  // namespace lumora
