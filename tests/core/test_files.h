// A folder of its own for the files of each test (ctest runs the tests side by side), removed
// when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TestFiles : public testing::Test {
  protected:
    std::filesystem::path dir;

    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "velkora_" + std::string(test->test_suite_name()) + "_" + test->name() +
                           "_" + std::to_string(::getpid());
        // Parameterised tests have slashes in their names: one folder, not a tree of them.
        std::replace(name.begin(), name.end(), '/', '_');
        dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes bytes to the file name in dir and returns its path.
    std::string write(const std::string& name, const std::string& bytes) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // The path of the file name in dir.
    std::string file(const std::string& name) const { return (dir / name).string(); }

    // The whole content of a file.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // How many names dir holds.
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir), {}));
    }
};
