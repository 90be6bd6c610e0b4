/*
 * Keeps a process-wide list of keywords bound to extension functions and plays the host's part in
 * calling one. A request finds its keyword regardless of letter case, calls the function and turns
 * the returned values and strings into one answer. An exception becomes an error text on the model
 * and an error code in the answer. Bind a keyword before requesting it: an unbound one gives an
 * answer that is not marked as reached.
 */
#include "host/gdl_extensions.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "host/project.h"

namespace vqhost
{
namespace
{
struct keyword_binding
{
    std::string keyword; // upper case
    gdx_request_fn request = nullptr;
};

std::vector<keyword_binding>& bindings()
{
    static std::vector<keyword_binding> bound;
    return bound;
}

std::int64_t& requests_made()
{
    static std::int64_t count = 0;
    return count;
}

std::string upper(std::string text)
{
    // std::toupper is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

void bind_gdl_keyword(const std::string& keyword, gdx_request_fn request)
{
    bindings().push_back(keyword_binding{upper(keyword), request});
}

void forget_gdl_keywords()
{
    bindings().clear();
}

std::vector<std::string> gdl_keywords()
{
    std::vector<std::string> names;
    for (const keyword_binding& b : bindings())
        names.push_back(b.keyword);
    return names;
}

std::int64_t gdl_request_count()
{
    return requests_made();
}

gdl_answer gdl_request(const std::string& keyword, const GS::UniString& name, const GS::UniString& parameter,
                       std::int32_t count_in)
{
    gdl_answer answer;
    answer.count = count_in;
    const std::string wanted = upper(keyword);
    // Binding appends without looking for duplicates, so the first binding of a keyword wins.
    const auto it = std::find_if(bindings().begin(), bindings().end(),
                                 [&](const keyword_binding& b) { return b.keyword == wanted; });
    if (it == bindings().end() || it->request == nullptr)
        return answer;
    answer.reached = true;
    // Counted before the call, so a request that throws counts as well.
    ++requests_made();
    gdx_value_array values;
    gdx_string_array strings;
    try
    {
        answer.code = it->request(nullptr, &name, &parameter, nullptr, &answer.count, &values, &strings);
    }
    catch (const std::exception& e)
    {
        model().errors.push_back(std::string("the GDL extension's request raised an exception: ") + e.what());
        answer.code = HOST_ERR_GENERAL;
        return answer;
    }
    catch (...)
    {
        model().errors.push_back("the GDL extension's request raised an exception");
        answer.code = HOST_ERR_GENERAL;
        return answer;
    }
    for (const gdx_value& v : values)
    {
        gdl_value out;
        out.is_number = v.is_number != 0;
        if (v.kind == GDX_VALUE_NUMBER)
            out.number = v.value;
        else if (v.value >= 0 && static_cast<std::size_t>(v.value) < strings.size())
            out.text = strings[static_cast<std::size_t>(v.value)];
        else
            answer.bad_index = true;
        // A value whose string index is out of range is still added, without text, so later values
        // keep their positions.
        answer.values.push_back(std::move(out));
    }
    return answer;
}
} // namespace vqhost
