#pragma once
// The host's GDL extension interface: the keywords of the bound extensions and the data requests a
// library part's script makes through them. A request's answer is what the script receives: the
// count and the values, strings by their text.
#include <cstdint>
#include <string>
#include <vector>

#include "GS/unistring.h"
#include "host/export.h"
#include "host/gdx_api.h"

namespace vqhost
{
// One value as the script sees it.
struct gdl_value
{
    bool is_number = false;
    std::int32_t number = 0;
    GS::UniString text;
};

struct gdl_answer
{
    GSErrCode code = NoError; // what the extension's entry answered
    bool reached = false;     // an extension of that keyword was bound
    std::int32_t count = 0;   // the count the extension wrote
    std::vector<gdl_value> values;
    // A value named a string outside the string array (a faulty extension): the value is empty.
    bool bad_index = false;
};

// The loader's side: an extension's keyword with its request entry, and forgetting all of them.
VQHOST_API void bind_gdl_keyword(const std::string& keyword, gdx_request_fn request);
VQHOST_API void forget_gdl_keywords();
VQHOST_API std::vector<std::string> gdl_keywords();

// A script's data request of `keyword` (compared without regard to case, as GDL does). `count_in`
// is the count the host passes before the call.
VQHOST_API gdl_answer gdl_request(const std::string& keyword, const GS::UniString& name,
                                  const GS::UniString& parameter, std::int32_t count_in = -1);
// The number of data requests made since the start (for tests and the benchmark).
VQHOST_API std::int64_t gdl_request_count();
} // namespace vqhost
