#pragma once
// Fixture of the library tests: the framework bound to the stand-in host, a fresh model, and the
// check that no test leaks a host handle; helpers that build parameter handles as the host does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "framework/core/host_binding.h"
#include "framework/library/archi_libpart_definition.h"
#include "host/library_parts.h"
#include "host/project.h"

class library_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Archi_frame::bind_host(vqhost_function_table());
        vqhost::model().reset();
        handles_before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "a host handle leaked";
        vqhost::model().reset();
    }
    static vqhost::library_model& parts() { return vqhost::model().library; }

    std::int64_t handles_before = 0;
};

// A parameter list that is bound to no library part and counts the changes it is told of.
class test_list : public Archi_frame::Archi_libpart_definition
{
  public:
    test_list() = default;
    explicit test_list(const std::vector<vqhost::stored_parameter>& parameters)
    {
        GSHandle h = vqhost::make_parameter_handle(parameters);
        load_from_handle(h);
        vqhost::dispose_parameter_handle(&h);
    }
    void parameters_changed() override { ++changes; }
    int changes = 0;
};
