/*
 * Each TempDir creates a folder under the system temp directory, named from two random numbers,
 * and removes it with all its contents when destroyed. Its helpers read, write and test files in
 * it by name.
 */
#pragma once
// A fresh data folder for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace quillamet::testing {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() /
                 ("quillamet-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would remove the same folder a second time.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    void write(std::string_view name, std::string_view bytes) const {
        std::ofstream out(m_path / std::string(name), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read(std::string_view name) const {
        std::ifstream in(m_path / std::string(name), std::ios::binary);
        // Reading a missing file gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(std::string_view name) const { return std::filesystem::exists(m_path / std::string(name)); }

private:
    std::filesystem::path m_path;
};

}  // namespace quillamet::testing
