/*
 * Builds a throwaway folder tree under the system's temporary folder, starts programs in it and
 * gathers what they report. Constructing a GameRun copies the files in and points the user's
 * AppData registry value at the run's own folder; destroying it ends the process, puts the value
 * back and deletes the tree. Log lines come as WM_COPYDATA to a viewer window on the test's
 * thread, so they arrive while that thread handles messages, which the waiting methods do through
 * PumpUntil. The window procedure finds its run through one file-wide pointer, so runs must follow
 * one another, not overlap.
 */
#include "tests/e2e/GameRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/io/Path.h"

namespace {

namespace fs = std::filesystem;

const char* const ShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

std::string ReadAppData() {
  char value[MAX_PATH] = {};
  DWORD size = sizeof value;
  // Only a REG_SZ value that fits the buffer is accepted; a missing value or one of another type
  // gives the empty string.
  if (RegGetValueA(HKEY_CURRENT_USER, ShellFolders, "AppData", RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    return std::string();
  return value;
}

void WriteAppData(const std::string& folder) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, ShellFolders, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  // The size of a REG_SZ value counts its terminating zero, hence the + 1.
  RegSetValueExA(key, "AppData", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                 static_cast<DWORD>(folder.size() + 1));
  RegCloseKey(key);
}

// The folder of the running test program, from which the constructor copies the built files.
std::string BinFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path().string();
}

// The system's text for an error code, without its line end.
std::string SystemText(DWORD error) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in the pointer, so
  // the pointer's own address is passed, cast to the parameter's type. IGNORE_INSERTS leaves
  // placeholders such as %1 alone, as no arguments are given for them.
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result = text ? text : "(no text)";
  LocalFree(text);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' ')) result.pop_back();
  return result;
}

// The folder's entries, one a line, with the size of each file.
std::string FolderListing(const std::string& folder) {
  std::string listing;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives no entries instead of an exception,
  // and the note after the loop says why.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    listing += "  " + entry.path().filename().string();
    std::error_code sizeError;
    if (entry.is_directory(sizeError))
      listing += "\\";
    else
      listing += " (" + std::to_string(entry.file_size(sizeError)) + " bytes)";
    listing += "\n";
  }
  if (error) listing += "  (not readable: " + error.message() + ")\n";
  return listing;
}

std::string DescribeFailedStart(DWORD error, const std::string& commandLine, const std::string& folder) {
  return "CreateProcess failed with error " + std::to_string(error) + " (" + SystemText(error) +
         ")\n command line: " + commandLine + "\n the program folder " + folder + " holds:\n" + FolderListing(folder);
}

// Errors that say the program file is not there or is no program: trying again cannot help.
bool ProgramFileFault(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_BAD_EXE_FORMAT ||
         error == ERROR_ACCESS_DENIED;
}

// A start that failed and was tried again goes to the test output and to "start-retries.txt"
// beside the test program, which the test command shows after the suite.
void RecordRetriedStart(const std::string& failure) {
  std::fprintf(stderr, "GameRun: a start failed and is tried again: %s\n", failure.c_str());
  std::ofstream(Qor::AppPath("start-retries.txt"), std::ios::app) << failure << "\n";
}

// The run that receives the log lines. A window procedure is a plain function without an object,
// so the constructor sets this before it makes the viewer and the destructor clears it after
// destroying the viewer.
GameRun* current = nullptr;

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA && current) {
    auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (copy->cbData > 0) {
      // The last byte sent is taken to be the terminating zero and left out: the five bytes
      // "abc\n" with its zero give "abc\n", then "abc" once line ends are stripped.
      std::string line(static_cast<const char*>(copy->lpData), copy->cbData - 1);
      while (!line.empty() && line.back() == '\n') line.pop_back();
      const_cast<std::vector<std::string>&>(current->LogLines()).push_back(line);
    }
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Registering the class again for a later run fails because it already exists, which does no harm:
// the window is then made from the first registration.
HWND MakeViewer() {
  WNDCLASSA viewerClass{};
  viewerClass.lpfnWndProc = ViewerProc;
  viewerClass.hInstance = GetModuleHandleA(nullptr);
  viewerClass.lpszClassName = "E2EViewer";
  RegisterClassA(&viewerClass);
  return CreateWindowA("E2EViewer", "Loomview V2", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                       viewerClass.hInstance, nullptr);
}

struct WindowSearch {
  DWORD process;
  const char* className;
  const char* title;
  HWND found;
};

// Returning TRUE goes on to the next window, FALSE ends the search at the first match. A null
// class name or title matches every window of the process.
BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process) return TRUE;
  char text[256] = {};
  if (search->className) {
    GetClassNameA(window, text, sizeof text);
    if (std::string(text) != search->className) return TRUE;
  }
  if (search->title) {
    GetWindowTextA(window, text, sizeof text);
    if (std::string(text) != search->title) return TRUE;
  }
  search->found = window;
  return FALSE;
}

}  // namespace

GameRun::GameRun(const std::vector<std::pair<std::string, std::string>>& files,
                 const std::map<std::string, std::string>& environment)
    : environment_(environment) {
  current = this;
  // The process id keeps test programs running side by side apart, the counter the runs within one
  // program: process 1234 gets vq-e2e-1234-1, then vq-e2e-1234-2.
  static int counter = 0;
  root_ = (fs::temp_directory_path() / ("vq-e2e-" + std::to_string(GetCurrentProcessId()) + "-" +
                                        std::to_string(++counter)))
              .string();
  programFolder_ = root_ + "\\game";
  userFolder_ = root_ + "\\user";
  rendererLog_ = root_ + "\\renderer.txt";
  // A folder of the same name left by an earlier test program that ended abruptly goes.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
  fs::create_directories(programFolder_);
  fs::create_directories(userFolder_);
  const std::string bin = BinFolder();
  fs::copy_file(bin + "\\VQSkywarden.exe", programFolder_ + "\\VQSkywarden.exe");
  for (const auto& file : files)
    fs::copy(bin + "\\" + file.first, programFolder_ + "\\" + file.second, fs::copy_options::recursive);
  // The old value must be read before it is overwritten. Both come after the copying, which throws
  // when a file is missing: the destructor does not run for a half-built object, so the registry
  // must still be untouched then.
  savedAppData_ = ReadAppData();
  WriteAppData(userFolder_);
  viewer_ = MakeViewer();
}

GameRun::~GameRun() {
  if (process_.hProcess) {
    // A wait of 0 only asks whether the process still runs. TerminateProcess returns before the
    // process is gone, so the next wait gives it up to five seconds; its files cannot be deleted
    // while it runs.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  CloseProcessHandles();
  if (viewer_) DestroyWindow(viewer_);
  WriteAppData(savedAppData_);
  std::error_code ignored;
  fs::remove_all(root_, ignored);
  current = nullptr;
}

void GameRun::CloseProcessHandles() {
  if (!process_.hProcess) return;
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
  // A null hProcess marks that no handles are held, so a second call does nothing and a restart
  // does not close them twice.
  process_ = PROCESS_INFORMATION{};
}

bool GameRun::Start(const std::string& arguments) { return StartProgram("VQSkywarden.exe", arguments); }

bool GameRun::StartProgram(const std::string& file, const std::string& arguments) {
  CloseProcessHandles();
  // The child inherits this process's environment, so the variables are set just for the start and
  // removed afterwards, whether it worked or not.
  SetEnvironmentVariableA("VQ_TEST_RENDERER_LOG", rendererLog_.c_str());
  for (const auto& entry : environment_) SetEnvironmentVariableA(entry.first.c_str(), entry.second.c_str());
  std::string commandLine = "\"" + programFolder_ + "\\" + file + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  const bool started = CreateProcessTryingAgain(commandLine);
  SetEnvironmentVariableA("VQ_TEST_RENDERER_LOG", nullptr);
  for (const auto& entry : environment_) SetEnvironmentVariableA(entry.first.c_str(), nullptr);
  return started;
}

// The command line is taken by value because CreateProcessA needs a buffer it may write to.
bool GameRun::CreateProcessTryingAgain(std::string commandLine) {
  // Wine now and then fails to start a process whose file is in place; only such a
  // failure is tried again, a few times, and each one is recorded.
  constexpr int Attempts = 3;
  lastStartError_.clear();
  for (int attempt = 1; attempt <= Attempts; ++attempt) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, programFolder_.c_str(),
                       &startup, &process_)) {
      lastStartError_.clear();
      return true;
    }
    const DWORD error = GetLastError();
    const std::string failure = DescribeFailedStart(error, commandLine, programFolder_);
    lastStartError_ += failure;
    // The last failure is not recorded as a retry: if all three attempts fail, two are recorded,
    // with two pauses, and lastStartError_ holds all three.
    if (ProgramFileFault(error) || attempt == Attempts) break;
    RecordRetriedStart(failure);
    Sleep(1000);  // a pause for the system, not a wait for the program
  }
  return false;
}

void GameRun::PostTogether(const std::function<void()>& post) {
  // SuspendThread returns -1 on failure; post still runs then, but nothing is resumed. While the
  // thread is stopped, post must not wait for its answer, as SendMessage would.
  const bool stopped = process_.hThread && SuspendThread(process_.hThread) != static_cast<DWORD>(-1);
  post();
  if (stopped) ResumeThread(process_.hThread);
}

// Messages are handled before done is asked, so it sees the newest log lines, and done is asked
// before the clock, so a limit of 0 still checks once.
bool GameRun::PumpUntil(const std::function<bool()>& done, int milliseconds) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    if (done()) return true;
    if (GetTickCount64() >= end) return false;
    // Wakes on a message or after 20 ms, because conditions such as a process exit bring no
    // message to this thread.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

HWND GameRun::FindOwnWindow(const char* className, const char* title) const {
  WindowSearch search{process_.dwProcessId, className, title, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND GameRun::MainWindow(int milliseconds) {
  HWND found = nullptr;
  PumpUntil([&] { return (found = FindOwnWindow("KFrameWndClass", nullptr)) != nullptr; }, milliseconds);
  return found;
}

HWND GameRun::WindowTitled(const char* title, int milliseconds) {
  HWND found = nullptr;
  PumpUntil([&] { return (found = FindOwnWindow(nullptr, title)) != nullptr; }, milliseconds);
  return found;
}

bool GameRun::WaitForExit(int milliseconds, DWORD* exitCode) {
  // A process handle is signalled once the process has ended. The exit code is written only in
  // that case; after a timeout the caller's variable keeps its value.
  const bool ended =
      PumpUntil([&] { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }, milliseconds);
  if (ended && exitCode) GetExitCodeProcess(process_.hProcess, exitCode);
  return ended;
}

bool GameRun::LogContains(const std::string& text) const {
  for (const std::string& line : logLines_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

bool GameRun::WaitForLog(const std::string& text, int milliseconds) {
  // Lines already received count too, so a caller waiting for a fresh one must call ForgetLog
  // first.
  return PumpUntil([&] { return LogContains(text); }, milliseconds);
}

std::string GameRun::LogText() const {
  std::string text;
  for (const std::string& line : logLines_) text += line + "\n";
  return text;
}

std::string GameRun::SettingsPath() const { return userFolder_ + "\\Qor Games\\VQ Skywarden\\korvo.cfg"; }

bool GameRun::ReadSettings(Korvo::Settings& settings) const {
  return fs::exists(SettingsPath()) && settings.LoadFile(SettingsPath());
}

bool GameRun::WriteSettings(const Korvo::Settings& settings) const {
  std::error_code error;
  fs::create_directories(fs::path(SettingsPath()).parent_path(), error);
  return settings.SaveFile(SettingsPath());
}

std::string GameRun::RendererCalls() const {
  // The path is the one handed to the program in VQ_TEST_RENDERER_LOG; if no file was written
  // there, the result is empty.
  std::ifstream file(rendererLog_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

LRESULT SendCopyData(HWND window, const void* data, DWORD bytes) {
  COPYDATASTRUCT copy{0, bytes, const_cast<void*>(data)};
  // SendMessage returns only after the receiver has handled the message, so the data need not
  // outlive this call.
  return SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
}

namespace {

const char* const ProjectFile = "VQ Skywarden.assetproject";

}  // namespace

bool ScreenshotComplete(HWND window, const std::string& path) {
  RECT client{};
  GetClientRect(window, &client);
  std::error_code error;
  const auto size = fs::file_size(path, error);
  const std::uintmax_t pixels = static_cast<std::uintmax_t>(client.right) * static_cast<std::uintmax_t>(client.bottom);
  // A client area of 800 by 600 needs 18 + 3 * 480000 = 1440018 bytes. A missing file sets the
  // error, and a file still being written is too short, so both give false.
  return !error && size == 18u + 3u * pixels;
}

std::vector<std::pair<std::string, std::string>> WithContent(std::vector<std::pair<std::string, std::string>> files) {
  files.emplace_back(ProjectFile, ProjectFile);
  files.emplace_back("Content", "Content");
  return files;
}

std::vector<std::pair<std::string, std::string>> VellorWithContent() {
  return WithContent({{"Grapnor.dll", "Grapnor.dll"}, {"Vellor.dll", "Vellor.dll"}});
}

std::vector<std::pair<std::string, std::string>> WithBareProject(
    std::vector<std::pair<std::string, std::string>> files) {
  // The bare project takes the name of the game's own project in the program folder, so do not
  // combine this with WithContent.
  files.emplace_back("e2e-bare.assetproject", ProjectFile);
  return files;
}

namespace {

BOOL CALLBACK AppendStaticText(HWND child, LPARAM data) {
  char text[1024] = {};
  GetClassNameA(child, text, sizeof text);
  // Other children, such as buttons, are skipped; TRUE keeps the enumeration going so that every
  // text field is added.
  if (std::string(text) != "Static") return TRUE;
  GetWindowTextA(child, text, sizeof text);
  *reinterpret_cast<std::string*>(data) += text;
  return TRUE;
}

}  // namespace

std::string MessageBoxText(HWND box) {
  std::string text;
  EnumChildWindows(box, AppendStaticText, reinterpret_cast<LPARAM>(&text));
  return text;
}
