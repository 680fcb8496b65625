// Things at a file's name that are not a regular file, for the tests of
// loading and saving them.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace fake {

// What a score file can be that is no regular file, made at path (and
// beside it, for what a link points to).
inline void MakeSpecial(const std::filesystem::path& path, const std::string& kind) {
  if (kind == "fifo") {
    ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
  } else if (kind == "socket") {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  } else if (kind == "link to /dev/null") {
    std::filesystem::create_symlink("/dev/null", path);
  } else if (kind == "link to a fifo") {
    ASSERT_EQ(mkfifo((path.string() + ".fifo").c_str(), 0666), 0);
    std::filesystem::create_symlink(path.filename().string() + ".fifo", path);
  } else if (kind == "link to a directory") {
    std::filesystem::create_directory(path.string() + ".dir");
    std::filesystem::create_symlink(path.filename().string() + ".dir", path);
  } else if (kind == "empty directory") {
    std::filesystem::create_directory(path);
  } else if (kind == "dangling link") {
    std::filesystem::create_symlink("kept", path);
  } else {
    FAIL() << kind;
  }
}

}  // namespace fake
