// Splits a command text into arguments: blanks separate, double quotes group,
// and inside quotes \" and \\ stand for " and \ (other backslashes are kept).
// The one reader of option texts: the converter's command line, the
// player's arguments and the profiles' options all go through it.
#pragma once

#include <string>
#include <vector>

struct QuotedArg {
    std::string text;     // as the converter reads it
    std::string raw;      // as it was written, quotes and escapes included
    bool quoted = false;  // some part of it was inside double quotes
};

class QuotedArgs {
public:
    static std::vector<QuotedArg> Split(const std::string& line);
};
