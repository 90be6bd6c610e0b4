#pragma once
// Fixture for tests of the file layer: a fresh sandbox folder per test, removed afterwards, and
// helpers that look at the disk behind the host's virtual Windows paths.
#include <gtest/gtest.h>

#include <string>

class file_sandbox_test : public ::testing::Test
{
  protected:
    void SetUp() override;    // a new root under the temporary folder, in use for the file library
    void TearDown() override; // the root removed, the test hooks of the file library reset

    // The disk path behind a virtual path such as "C:\a\b" (no check of any kind).
    std::string disk(const std::string& virtual_path) const;
    // Writes the bytes at the virtual path, making its folders.
    void put_file(const std::string& virtual_path, const std::string& bytes) const;
    void put_folder(const std::string& virtual_path) const;
    // The bytes at the virtual path; "<missing>" when there is no file.
    std::string file_bytes(const std::string& virtual_path) const;
    bool on_disk(const std::string& virtual_path) const;
    // The names in the folder at the virtual path, as the disk has them, sorted.
    std::string disk_listing(const std::string& virtual_path) const;

    std::string root;
};
