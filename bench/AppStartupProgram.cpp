// The program exactly as metadraw-demo runs it, with a probe that reports
// its first painted frame and then closes the window.
#include "FirstPaintProbe.h"

#include "app/ProgramBody.h"

#include <optional>

int main(int argc, char** argv) {
  std::optional<FirstPaintProbe> probe;
  return ProgramMain(argc, argv, [&probe] { probe.emplace(); });
}
