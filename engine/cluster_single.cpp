// The engine built without MPI: one process.
#include "cluster.h"

namespace lumora {

ClusterSession::ClusterSession(int&, char**&) {}
ClusterSession::~ClusterSession() = default;

void sum_to_rank_zero(const Cluster&, std::vector<std::int64_t>&) {}
void wait_for_all(const Cluster&) {}
void abort_other_ranks(const Cluster&, int) {}

}  // namespace lumora
