// A table row's name as GoogleTest prints it after its test's, "Suite.Test/name", so that `ctest -R name` runs the
// row alone. Rows are structs whose first field is `name`, a C identifier.
#pragma once

#include <gtest/gtest.h>

#include <string>

template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& row) { return row.param.name; }
