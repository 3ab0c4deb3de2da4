// Lumicore-1: the console Monte Carlo engine. It reads Water.mix, Water.xfs,
// P_Spectrum.dat and history.dat from the working directory, simulates the
// exit-plane images of the water phantom and writes them to Result.dat.
// Options (see ENGINE_USAGE): --batch, --threads N|auto, --seed S, --estimator, --setup,
// --lang, --help.
#include <iostream>
#include <thread>

#include "formats/standard_output.h"
#include "run/arguments.h"
#include "run/cluster.h"
#include "run/console.h"
#include "run/driver.h"

int main(int argc, char** argv) {
  const lumora::ClusterSession session(argc, argv);
  const lumora::Cluster& cluster = session.cluster();
  lumora::ParsedArguments parsed =
      lumora::parse_engine_arguments({argv + 1, argv + argc}, std::thread::hardware_concurrency());
  if (parsed.error.empty() && cluster.ranks > 1 && !parsed.options.parallel()) {
    parsed.error = "several MPI processes need the parallel mode: give --threads N";
  }
  if (!parsed.error.empty()) {
    if (cluster.rank == 0)
      std::cerr << "Lumicore-1: " << parsed.error << "\n\n" << lumora::ENGINE_USAGE;
    return 2;
  }
  if (parsed.help) {
    if (cluster.rank == 0) std::cout << lumora::ENGINE_USAGE;
    return lumora::finish_standard_output("Lumicore-1", 0);
  }
  if (const std::string problem = lumora::read_engine_setup(parsed.options); !problem.empty()) {
    if (cluster.rank == 0) std::cerr << "Lumicore-1: " << problem << '\n';
    return 2;
  }
  const lumora::ConsoleEncoding encoding = lumora::console_encoding_from_locale();
  const lumora::EngineConsole console{std::cin, std::cout, std::cerr, encoding,
                                      lumora::read_local_clock};
  return lumora::finish_standard_output("Lumicore-1",
                                        lumora::run_engine(console, {}, parsed.options, cluster));
}
