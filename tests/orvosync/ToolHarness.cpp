/*
 * Provides the helpers the orvosync tests share. RunOrvosync calls orvosync::RunTool in the same
 * process with an Environment built from RunOptions, capturing output and error text in string
 * streams. RunProgram starts the built program as a child process and pipes its standard output
 * back. PrintedCode reads the number from the status line that ends the tool's output, TempDir
 * gives each test a private folder that is removed on destruction, and the remaining functions
 * read and write whole files in binary mode. A global test environment fixes the time zone and
 * gpsbabel's clock before any test runs.
 */
#include "ToolHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "orvosync/Tool.h"

// The process environment, copied into the child's environment by RunProgram.
extern char** environ;

namespace orvotest {

namespace {
// gpsbabel writes local times into KML and the time of the run into GPX unless told otherwise.
class GpsbabelSettings : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        setenv("GPSBABEL_FREEZE_TIME", "y", 1);
    }
};
// Registered during static initialisation, so SetUp runs before the first test; Google Test takes
// ownership of the object.
[[maybe_unused]] ::testing::Environment* const kGpsbabelSettings =
    ::testing::AddGlobalTestEnvironment(new GpsbabelSettings);
}  // namespace

ToolRun RunOrvosync(const std::vector<std::string>& args, const RunOptions& options) {
    std::ostringstream out;
    std::ostringstream err;
    orvosync::Environment env{out, err};
    // Time-outs follow the scale given in the options.
    env.timing = orvosync::Timing(options.timeScale);
    env.gpsbabelProgram = options.gpsbabel;
    // A fixed clock makes any time the tool writes the same on every run.
    env.now = [] { return kUploadTime; };
    env.accessCodes = options.accessCodes;
    // Tests never look at the machine's own serial ports.
    env.listPorts = [] { return std::vector<serial::PortEntry>(); };
    // RunTool expects the program name first, as in a real argument vector.
    std::vector<std::string> full = {"orvosync"};
    full.insert(full.end(), args.begin(), args.end());
    ToolRun run;
    run.code = orvosync::RunTool(full, env);
    run.out = out.str();
    run.err = err.str();
    return run;
}

ToolRun RunProgram(const std::vector<std::string>& args) {
    int pipeFds[2];
    // If the pipe cannot be made, an empty ToolRun is returned.
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the pipe's write end becomes standard output and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> full = {ORVOSYNC_PROGRAM};
    full.insert(full.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These char pointers point into full and envText, which stay alive until posix_spawn has
    // returned.
    for (std::string& a : full) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
    // The child gets time scale 0.1, added after the inherited environment.
    envText.push_back(std::string(orvosync::text::kTimeScaleVariable) + "=0.1");
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end, or read would never see end of file after the child
    // exits.
    close(pipeFds[1]);
    ToolRun run;
    char buffer[4096];
    // Output is drained before waitpid, so a child that fills the pipe cannot stall both
    // processes.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // code keeps its default unless the spawn worked and the child exited normally.
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.code = WEXITSTATUS(status);
    return run;
}

int PrintedCode(const std::string& out) {
    // "\r\n[%d]<%s>\r\n" at the very end.
    if (!out.ends_with(">\r\n")) return -1;
    // Example: for output ending "\r\n[130]<X>\r\n", open is the last "\r\n[", close is the "]<"
    // after it, and the digits between are 130.
    const std::size_t open = out.rfind("\r\n[");
    const std::size_t close = out.find("]<", open);
    if (open == std::string::npos || close == std::string::npos) return -1;
    const std::string digits = out.substr(open + 3, close - open - 3);
    // Only plain digits are accepted, so a sign or an empty number gives -1.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(digits);
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvosync-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place with a unique suffix and creates the folder.
    dir_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
    // The error_code overload keeps the destructor from throwing.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string TempDir::Path(const std::string& name) const { return (dir_ / name).string(); }

std::string ReadText(const std::string& path) {
    // Binary mode keeps CR LF pairs exactly as written, and the expected outputs contain them.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Bytes ReadBytes(const std::string& path) {
    const std::string text = ReadText(path);
    return Bytes(text.begin(), text.end());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    // Opening truncates any existing file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) { WriteBytes(path, Bytes(text.begin(), text.end())); }

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

std::string DataFile(const std::string& name) { return std::string(ORVOSYNC_TEST_DATA) + "/" + name; }

}  // namespace orvotest
