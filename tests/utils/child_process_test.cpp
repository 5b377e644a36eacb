/*
 * Exercises Utils::ChildProcess against a fixture program built beside the tests, whose flags make
 * it write output or errors, echo its input, print its arguments, sleep, exit with a given code or
 * trap. Each test starts a child with Start and reads its pipes in one of two ways. The waiting
 * reads, ReadOutput and ReadError, return 0 at the end of data. The non-waiting reads,
 * ReadOutputNow and ReadErrorNow, return an empty optional at the end and 0 for nothing yet. Wait
 * comes before ExitCode and EndedByCrash are checked, and CloseInput ends the input that the
 * echoing child must see ended before it writes.
 */
#include "utils/child_process.h"

#include <gtest/gtest.h>

#include <chrono>

#include <optional>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "utils/command_line.h"
#include "utils/command_line_cases.h"
#include "utils/text_convert.h"

namespace {

using Utils::ChildProcess;

// Upper bound on every wait in these tests, so a hung child fails after a minute instead of
// stalling the run.
constexpr uint32_t kHangGuardMs = 60000;

// Joins the fixture path and each argument, every one passed through QuoteArgument, with single
// spaces between them.
std::wstring FixtureCommand(const std::vector<std::wstring>& arguments) {
  std::wstring commandLine = Utils::QuoteArgument(BesideTestProgram(L"ChildFixture"));
  for (const auto& argument : arguments) commandLine += L" " + Utils::QuoteArgument(argument);
  return commandLine;
}

// Keeps the number of non-empty reads besides the bytes, so a child that wrote nothing can be told
// apart by zero reads.
struct Drained {
  std::string bytes;
  int reads = 0;  // reads that returned data
};

// Reads in blocks until the end of data, as the runners do.
Drained DrainOutput(ChildProcess& child) {
  Drained drained;
  char block[4096];
  // A return of 0 marks the end of data and ends the loop; every earlier block is appended in
  // order.
  while (const size_t count = child.ReadOutput(block, sizeof block)) {
    drained.bytes.append(block, count);
    ++drained.reads;
  }
  return drained;
}

// The same drain for standard error, used only after standard output has been drained.
std::string ReadAllErrors(ChildProcess& child) {
  std::string bytes;
  char block[512];
  while (const size_t count = child.ReadError(block, sizeof block)) bytes.append(block, count);
  return bytes;
}

// Byte n is 'a' + n % 26, so 300000 bytes run through a to z again and again; a dropped or
// reordered block changes the comparison.
std::string Pattern(size_t count) {
  std::string bytes(count, '\0');
  for (size_t n = 0; n < count; ++n) bytes[n] = static_cast<char>('a' + n % 26);
  return bytes;
}

// The fixture arguments, the exact bytes expected on standard output, and the exit code expected
// after Wait.
struct OutputCase {
  std::vector<std::wstring> arguments;
  std::string output;
  uint32_t exitCode;
};

TEST(ChildProcess, OutputIsReadUntilTheEndOfDataAndTheExitCodeAfter) {
  const OutputCase cases[] = {
      {{L"--out", L"hello world"}, "hello world", 0},
      {{}, "", 0},                      // writes nothing: the first read is the end
      {{L"--exit", L"3"}, "", 3},
      {{L"--out", L"partial", L"--exit", L"255"}, "partial", 255},
      // More than a pipe buffer holds: the child blocks until we read.
      {{L"--fill", L"300000"}, Pattern(300000), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(FixtureCommand(c.arguments));
    ChildProcess child;
    child.Start(FixtureCommand(c.arguments));
    const Drained drained = DrainOutput(child);
    EXPECT_EQ(drained.bytes, c.output);
    // A child that writes nothing must give the end of data on the very first read, with no empty
    // read before it.
    if (c.output.empty()) {
      EXPECT_EQ(drained.reads, 0);
    }
    // Output is drained before waiting: in the 300000-byte case the child blocks on a full pipe,
    // so waiting first would only end at kHangGuardMs.
    ASSERT_TRUE(child.Wait(kHangGuardMs));
    EXPECT_FALSE(child.IsRunning());
    EXPECT_EQ(child.ExitCode(), c.exitCode);
    EXPECT_FALSE(child.EndedByCrash());
    char byte;
    EXPECT_EQ(child.ReadOutput(&byte, 1), 0u);  // still the end, after the exit
  }
}

// A crash is told from any number a program returns, -1 included.
TEST(ChildProcess, ACrashIsToldFromAnExitCode) {
  // --trap makes the fixture crash; an exit of -1 must still count as an ordinary exit, not a
  // crash.
  const std::pair<std::vector<std::wstring>, bool> cases[] = {
      {{L"--trap"}, true}, {{L"--exit", L"-1"}, false}, {{L"--exit", L"1"}, false}};
  for (const auto& [arguments, crashed] : cases) {
    SCOPED_TRACE(FixtureCommand(arguments));
    ChildProcess child;
    child.Start(FixtureCommand(arguments));
    // Both pipes are read: what reports a crash (Wine's debugger, say) may
    // write plenty to the child's standard error before the child ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangGuardMs);
    bool outputEnded = false, errorEnded = false;
    char block[4096];
    while (!(outputEnded && errorEnded) && std::chrono::steady_clock::now() < deadline) {
      // Waits up to 100 ms for data so that the outer loop does not spin.
      child.WaitForOutput(100);
      while (!outputEnded) {
        const std::optional<size_t> got = child.ReadOutputNow(block, sizeof block);
        if (!got) outputEnded = true;
        // Stops on the end or on 0, meaning nothing is available yet, and moves on to the other
        // pipe so that neither one is left unread.
        if (!got || *got == 0) break;
      }
      while (!errorEnded) {
        const std::optional<size_t> got = child.ReadErrorNow(block, sizeof block);
        if (!got) errorEnded = true;
        if (!got || *got == 0) break;
      }
    }
    ASSERT_TRUE(child.Wait(kHangGuardMs));
    EXPECT_EQ(child.EndedByCrash(), crashed);
  }
}

TEST(ChildProcess, ErrorAndInputPipesAreTheChildsOwn) {
  ChildProcess child;
  // The fixture writes to standard error, copies standard input to standard output, and exits with
  // 4.
  child.Start(FixtureCommand({L"--err", L"to standard error", L"--echo-stdin", L"--exit", L"4"}));
  const std::string piped = "piped text 视频";
  ASSERT_TRUE(child.WriteInput(piped.data(), piped.size()));
  // The end of input reaches the child only if no copy of the writing end leaked into it.
  child.CloseInput();
  // The piped bytes, non-ASCII part included, come back unchanged, so the pipes carry raw bytes.
  EXPECT_EQ(DrainOutput(child).bytes, piped);
  EXPECT_EQ(ReadAllErrors(child), "to standard error");
  ASSERT_TRUE(child.Wait(kHangGuardMs));
  EXPECT_EQ(child.ExitCode(), 4u);
  EXPECT_FALSE(child.WriteInput("x", 1));  // closed
}

// Reads without waiting: the child writes its output only after its input
// has ended, so "nothing yet" is certain before that.
TEST(ChildProcess, ReadingNowNeverWaitsAndTellsDataFromTheEnd) {
  ChildProcess child;
  char block[64];
  EXPECT_FALSE(child.ReadOutputNow(block, sizeof block));  // nothing started
  child.Start(FixtureCommand({L"--err", L"e", L"--echo-stdin"}));
  // The input is still open, so the echoing child has written nothing yet: the result is 0, not an
  // empty optional.
  EXPECT_EQ(child.ReadOutputNow(block, sizeof block), 0u);

  ASSERT_TRUE(child.WriteInput("hi", 2));
  child.CloseInput();
  std::string output, errors;
  // Both start at 0 so that the loop runs; each becomes an empty optional at its pipe's end, and
  // the loop stops once both have.
  std::optional<size_t> outputCount = 0, errorCount = 0;
  for (int looks = 0; (outputCount || errorCount) && looks < 600; ++looks) {  // 60 s against a hang
    child.WaitForOutput(100);
    // The assignment stores the read's result; 0 or the end skips the append, and a pipe that has
    // ended is not read again.
    if (outputCount && (outputCount = child.ReadOutputNow(block, sizeof block)))
      output.append(block, *outputCount);
    if (errorCount && (errorCount = child.ReadErrorNow(block, sizeof block)))
      errors.append(block, *errorCount);
  }
  EXPECT_FALSE(outputCount) << "no end of output";
  EXPECT_FALSE(errorCount) << "no end of errors";
  EXPECT_EQ(output, "hi");
  EXPECT_EQ(errors, "e");
  ASSERT_TRUE(child.Wait(kHangGuardMs));
}

TEST(ChildProcess, WritingToAChildThatEndedFailsWithoutHarm) {
  ChildProcess child;
  child.Start(FixtureCommand({L"--exit", L"0"}));
  ASSERT_TRUE(child.Wait(kHangGuardMs));
  // Nobody reads the input any more; natively this would raise SIGPIPE.
  const std::string data(1024, 'x');
  // A failed write is reported as false rather than ending the test process.
  EXPECT_FALSE(child.WriteInput(data.data(), data.size()));
  // The failed write leaves the recorded exit code as it was.
  EXPECT_EQ(child.ExitCode(), 0u);
}

// Runs a command line whose child prints one argument per line, and decodes each line as UTF-8
// into a wide string.
std::vector<std::wstring> PrintedArguments(const std::wstring& commandLine) {
  ChildProcess child;
  child.Start(commandLine);
  const std::string bytes = DrainOutput(child).bytes;
  child.Wait(kHangGuardMs);
  std::vector<std::wstring> lines;
  size_t start = 0;
  // Text after the last newline is dropped, so each printed argument must end with a line feed.
  for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();  // text-mode output on Windows
    lines.push_back(Utils::NarrowToWide(line, Utils::kUtf8CodePage));
  }
  return lines;
}

TEST(ChildProcess, ArgumentsReachTheChildAsTheWindowsRulesSplitThem) {
  const std::vector<std::wstring> quoted = {L"two words", L"quote\"inside", L"trailing\\",
                                            L"C:\\Program Files\\", L"", L"视频工具箱",
                                            L"-k=\"x y\""};
  // The fixture prints its own --print-args flag too, so the expected list starts with it.
  std::vector<std::wstring> expected = {L"--print-args"};
  expected.insert(expected.end(), quoted.begin(), quoted.end());
  std::vector<std::wstring> arguments = {L"--print-args"};
  arguments.insert(arguments.end(), quoted.begin(), quoted.end());
  EXPECT_EQ(PrintedArguments(FixtureCommand(arguments)), expected);

  // Command lines written by hand, as callers build them.
  const std::wstring program = Utils::QuoteArgument(BesideTestProgram(L"ChildFixture"));
  const std::wstring setup = L"setup.exe ";
  for (const auto& c : CommandLineCases()) {
    const std::wstring line = c.commandLine;
    // Only shared cases that start with "setup.exe " are reused. That program name is replaced by
    // the fixture and --print-args, and the expected list drops the case's first argument.
    if (line.rfind(setup, 0) != 0) continue;
    SCOPED_TRACE(line);
    std::vector<std::wstring> want = {L"--print-args"};
    want.insert(want.end(), c.arguments.begin() + 1, c.arguments.end());
    EXPECT_EQ(PrintedArguments(program + L" --print-args " + line.substr(setup.size())), want);
  }
}

TEST(ChildProcess, CommandLineFitsInTheBufferOrIsRefused) {
  std::wstring commandLine = FixtureCommand({L"--out"}) + L" ";
  // One character of the buffer is kept for the terminating null, so the usable length is the
  // buffer size minus 1.
  const size_t usable = ChildProcess::kCommandLineBufferSize - 1;
  ASSERT_LT(commandLine.size(), usable);
  const std::wstring text(usable - commandLine.size(), L'x');
  commandLine += text;
  // This pins the buffer at 1024 characters, so 1023 characters is the longest line that is
  // accepted.
  ASSERT_EQ(commandLine.size(), 1023u);
  {
    ChildProcess child;
    child.Start(commandLine);  // exactly full
    EXPECT_EQ(DrainOutput(child).bytes, Utils::WideToNarrow(text, Utils::kUtf8CodePage));
    EXPECT_TRUE(child.Wait(kHangGuardMs));
  }
  // Lines both one character and 5000 characters past the limit throw before any process exists.
  for (const size_t extra : {size_t{1}, size_t{5000}}) {
    ChildProcess child;
    EXPECT_THROW(child.Start(commandLine + std::wstring(extra, L'x')), Utils::Exception);
    EXPECT_FALSE(child.IsRunning());
    char byte;
    EXPECT_EQ(child.ReadOutput(&byte, 1), 0u);  // nothing started: no wait for data
  }
}

TEST(ChildProcess, StartFailuresThrow) {
  const std::wstring missing[] = {
      Utils::QuoteArgument(BesideTestProgram(L"NoSuchFixture")) + L" --out x",
      L"kelvra-no-such-program-4711 --out x",  // searched on the path
      L"",
  };
  for (const auto& commandLine : missing) {
    SCOPED_TRACE(commandLine);
    ChildProcess child;
    EXPECT_THROW(child.Start(commandLine), Utils::Exception);
    EXPECT_FALSE(child.IsRunning());
    // A failed start leaves no exit code, the same empty optional as for a child that is still
    // running.
    EXPECT_EQ(child.ExitCode(), std::nullopt);
  }
  // One process per object.
  ChildProcess child;
  child.Start(FixtureCommand({L"--exit", L"0"}));
  // A second Start on an object that already started a child throws, and the first child's result
  // is not affected.
  EXPECT_THROW(child.Start(FixtureCommand({})), Utils::Exception);
  EXPECT_TRUE(child.Wait(kHangGuardMs));
  EXPECT_EQ(child.ExitCode(), 0u);
}

TEST(ChildProcess, WaitWithATimeoutAnswersWhileTheChildRuns) {
  ChildProcess child;
  child.Start(FixtureCommand({L"--sleep-ms", L"500", L"--exit", L"6"}));
  EXPECT_TRUE(child.IsRunning());
  // Wait(0) only checks: the child sleeps for 500 ms, so it returns false and there is no exit
  // code yet.
  EXPECT_FALSE(child.Wait(0));
  EXPECT_EQ(child.ExitCode(), std::nullopt);
  EXPECT_TRUE(child.Wait(kHangGuardMs));
  EXPECT_EQ(child.ExitCode(), 6u);
}

}  // namespace
