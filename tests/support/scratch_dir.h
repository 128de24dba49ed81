// Files for tests: a fresh empty folder of a test's own, removed with everything
// in it at the end, and whole reads and writes of the files in it. On the web
// build the save file's calls keep files in the site's storage instead: there
// the scratch folder comes with an empty storage, and the files read and
// written here are its values.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "support/site_storage.h"
#endif

namespace pastimes {

class ScratchDir {
 public:
  ScratchDir() {
    const auto base = std::filesystem::temp_directory_path();
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const auto path = base / ("pastimes-" + std::to_string(entropy()));
      std::error_code error;
      if (std::filesystem::create_directory(path, error)) {
        path_ = path;
#ifdef __EMSCRIPTEN__
        site_storage::reset();
#endif
        return;
      }
    }
    throw std::runtime_error("no scratch folder could be made");
  }
  ~ScratchDir() {
    std::error_code ignored;
    // A test may have taken rights away; the folder goes all the same.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
#ifdef __EMSCRIPTEN__
    site_storage::reset();
#endif
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The names the save file's calls see here, sorted: the folder's entries, or
  // on the web build the names of the files in the storage.
  std::vector<std::string> names() const {
    std::vector<std::string> names;
#ifdef __EMSCRIPTEN__
    for (const std::string& key : site_storage::keys()) {
      if (key.starts_with(site_storage::FilePrefix)) {
        names.push_back(key.substr(site_storage::FilePrefix.size()));
      }
    }
#else
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
#endif
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

// The working directory changed for as long as this lives.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& path)
      : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(before_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path before_;
};

#ifdef __EMSCRIPTEN__

// The files are the storage's values, each under its name.
inline std::optional<std::string> fileBytes(const std::filesystem::path& path) {
  return site_storage::value(std::string(site_storage::FilePrefix) + path.string());
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  site_storage::setValue(std::string(site_storage::FilePrefix) + path.string(), bytes);
}

inline bool fileExists(const std::filesystem::path& path) { return fileBytes(path).has_value(); }

#else

// A file's bytes, or nothing when it cannot be read.
inline std::optional<std::string> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline bool fileExists(const std::filesystem::path& path) { return std::filesystem::exists(path); }

#endif

}  // namespace pastimes
