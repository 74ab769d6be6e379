// Values of ZR_Py's dictionaries: a key missing or of another type fails
// the test and reads as 0, "" or false.
#pragma once

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace mvtest {

// The key's node when it is of that type; a failure and null otherwise.
inline plist_t Item(plist_t dict, const char* key, plist_type type)
{
    plist_t node = plist_dict_get_item(dict, key);
    const bool typed = node && plist_get_node_type(node) == type;
    EXPECT_TRUE(typed) << key;
    return typed ? node : nullptr;
}

inline uint64_t Uint(plist_t dict, const char* key)
{
    uint64_t v = 0;
    if (plist_t node = Item(dict, key, PLIST_UINT))
        plist_get_uint_val(node, &v);
    return v;
}

inline bool Flag(plist_t dict, const char* key)
{
    uint8_t v = 0;
    if (plist_t node = Item(dict, key, PLIST_BOOLEAN))
        plist_get_bool_val(node, &v);
    return v != 0;
}

inline std::string Text(plist_t dict, const char* key)
{
    char* s = nullptr;
    if (plist_t node = Item(dict, key, PLIST_STRING))
        plist_get_string_val(node, &s);
    const std::string text = s ? s : "";
    std::free(s);
    return text;
}

}  // namespace mvtest
