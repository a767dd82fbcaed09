#pragma once
// QLS_TEST_FIXTURES names the "fixtures" folder beside the test source that uses it: the test
// programs define it as QlsFixturesBeside(__FILE__), so that a source keeps its own folder's
// fixtures when it is compiled in a batch with others.
#include <string>
#include <string_view>

inline std::string QlsFixturesBeside(std::string_view source)
{
    return std::string(source.substr(0, source.rfind('/'))) + "/fixtures";
}
