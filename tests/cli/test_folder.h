/*
 * Gives each test its own empty folder under the system temporary directory and deletes it with
 * its contents on destruction. Copying is deleted, so one object owns each folder. file() joins
 * names onto it, and read and write move whole files as raw bytes.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>

// A fresh, empty folder per test, removed afterwards.
class TestFolder
{
public:
    TestFolder()
    {
        // Shared by every instance in this process, so two folders made in one run never share a
        // name.
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("batch-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Clears anything left under this name by an earlier process with the same id.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TestFolder() { std::filesystem::remove_all(m_path); }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

    // The names of everything in the folder, hidden files included.
    std::set<std::string> names() const
    {
        std::set<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            out.insert(entry.path().filename().string());
        return out;
    }

    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void write(const std::string& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path m_path;
};
