// Runs the game's executable of this build (the tests run in the build folder) and collects what
// it printed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace run_game {

struct Result {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out, err;
};

inline std::filesystem::path GamePath() { return std::filesystem::absolute("app/quorin_time"); }
inline bool Built() { return std::filesystem::exists(GamePath()); }

// Single quotes keep every argument as it is; a quote inside one is closed, escaped and reopened.
inline std::string Quoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline Result Run(const std::vector<std::string>& args, const std::string& scratch) {
  const std::string out = scratch + "/game.out", err = scratch + "/game.err";
  std::string command = Quoted(GamePath().string());
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " >" + Quoted(out) + " 2>" + Quoted(err);
  Result r;
  const int status = std::system(command.c_str());
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  r.out = read(out);
  r.err = read(err);
  return r;
}

}  // namespace run_game
