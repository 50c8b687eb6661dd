// Bad options and missing values: every command answers with the usage line and the exit
// status of bad arguments, never with the 1 of an output not written.
#include <gtest/gtest.h>

#include "BatchRun.h"

namespace rilvex {
namespace {

// Each case has to give the message, the usage line and status 2, with nothing on stdout. The test
// makes no f.pbs, so the complaint about the option must come whether or not the file exists.
TEST(OptionErrors, BadOptionOrMissingValueExitsTwoWithTheUsage) {
  // The first case has no command at all, so the program's own parsing is covered as well as that
  // of the commands.
  const struct {
    QStringList arguments;
    const char* message;
  } cases[] = {
      {{"--frob"}, "Unknown option 'frob'"},
      {{"info", "--frob", "f.pbs"}, "Unknown option 'frob'"},
      {{"export", "--frob", "f.pbs"}, "Unknown option 'frob'"},
      {{"export", "f.pbs", "-o"}, "Missing value after '-o'"},
      {{"evaluate", "--mode"}, "Missing value after '--mode'"},
      {{"evaluate", "--frob", "f.pbs"}, "Unknown option 'frob'"},
      {{"print", "f.pbs", "--diagram"}, "Missing value after '--diagram'"},
      {{"print", "--frob", "f.pbs"}, "Unknown option 'frob'"},
  };
  for (const auto& c : cases) {
    const BatchRun run = RunBatch(c.arguments);
    const std::string shown = c.arguments.join(' ').toStdString();
    EXPECT_EQ(run.exitCode, 2) << shown;
    EXPECT_TRUE(run.err.contains(QLatin1String(c.message)))
        << shown << ": " << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String("Usage: "))) << shown;
    EXPECT_TRUE(run.out.isEmpty()) << shown;
  }
}

// Help that was asked for is a success: it goes to stdout with status 0, unlike the usage line
// after an error.
TEST(OptionErrors, EveryHelpEndsWellAndListsTheExitStatus) {
  for (const char* command : {"info", "export", "evaluate", "print"}) {
    const BatchRun run = RunBatch({QLatin1String(command), "--help"});
    EXPECT_EQ(run.exitCode, 0) << command;
    EXPECT_TRUE(run.out.contains("Exit status: 0 ")) << command;
  }
  // Needs neither a command nor a file.
  EXPECT_EQ(RunBatch({"--version"}).exitCode, 0);
}

}  // namespace
}  // namespace rilvex
