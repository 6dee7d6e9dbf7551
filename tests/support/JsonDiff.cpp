// SPDX-License-Identifier: GPL-2.0-or-later
#include "JsonDiff.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace TestSupport {
    namespace {
        // Members in the order the text gives them, so that "first" means first in the file
        using Json = nlohmann::ordered_json;

        // Finds the first difference between two JSON texts and describes it by its path.
        // firstJsonDifference deals with identical texts, parses both sides and passes them to
        // difference, which walks them together depth first and stops at the first mismatch;
        // nullopt from it means equal all the way down. Values quoted in a message are cut to this
        // length.
        constexpr size_t MAX_VALUE_TEXT = 120;

        std::string valueText(const Json& value) {
            std::string text = value.dump();

            if (text.size() > MAX_VALUE_TEXT) {
                text.resize(MAX_VALUE_TEXT);
                text += "...";
            }

            return text;
        }

        std::string shown(const std::string& path) {
            // The root's path is empty, and a message would otherwise start with a bare colon.
            return path.empty() ? "the whole document" : path;
        }

        std::optional<std::string> difference(const Json& actual, const Json& expected, const std::string& path) {
            // Numbers compare by value, whatever their kind (0 and 0.0 are the same)
            const bool bSameKind = (actual.type() == expected.type()) || (actual.is_number() && expected.is_number());

            // Ends the walk for plain values and for values of different kinds; only two objects
            // or two arrays go further down.
            if (!bSameKind || !(actual.is_object() || actual.is_array())) {
                if (bSameKind && (actual == expected))
                    return std::nullopt;

                return shown(path) + ": " + valueText(actual) + " instead of " + valueText(expected);
            }

            if (actual.is_object()) {
                // Expected members come first, so an extra member is reported only when all the
                // expected ones match.
                for (const auto& [key, expectedValue] : expected.items()) {
                    const std::string memberPath = path.empty() ? key : path + "." + key;
                    const auto found = actual.find(key);

                    if (found == actual.end())
                        return memberPath + ": missing instead of " + valueText(expectedValue);

                    if (std::optional<std::string> inner = difference(*found, expectedValue, memberPath))
                        return inner;
                }

                for (const auto& [key, actualValue] : actual.items()) {
                    // Presence is enough here, as the values of shared keys were compared above.
                    if (!expected.contains(key))
                        return (path.empty() ? key : path + "." + key) + ": " + valueText(actualValue) +
                            " instead of missing";
                }

                return std::nullopt;
            }

            // Shared entries are compared before the lengths: [1,2] against [1,3,4] gives "[1]: 2
            // instead of 3", not a count.
            const size_t numShared = std::min(actual.size(), expected.size());

            for (size_t i = 0; i < numShared; ++i) {
                if (std::optional<std::string> inner =
                        difference(actual[i], expected[i], path + "[" + std::to_string(i) + "]"))
                    return inner;
            }

            if (actual.size() != expected.size()) {
                const bool bLonger = actual.size() > expected.size();
                // The longer array is sure to have an entry at numShared: with 5 actual and 6
                // expected entries it is expected[5].
                const Json& first = bLonger ? actual[numShared] : expected[numShared];
                return shown(path) + ": " + std::to_string(actual.size()) + " entries instead of " +
                    std::to_string(expected.size()) + " (the first " + (bLonger ? "extra" : "missing") + " one, [" +
                    std::to_string(numShared) + "]: " + valueText(first) + ")";
            }

            return std::nullopt;
        }

        std::optional<Json> parse(const std::string& text, const char* const pWhich, std::string& error) {
            try {
                return Json::parse(text);
            } catch (const Json::exception& e) {
                error = std::string("the ") + pWhich + " text is not JSON: " + e.what();
                return std::nullopt;
            }
        }
    }

    std::string firstJsonDifference(const std::string& actualText, const std::string& expectedText) {
        if (actualText == expectedText)
            return "";

        std::string error;
        const std::optional<Json> actual = parse(actualText, "actual", error);
        // The expected text is parsed only when the actual one was good, so the error of the first
        // is not overwritten.
        const std::optional<Json> expected = actual ? parse(expectedText, "expected", error) : std::nullopt;

        if (!actual || !expected)
            return error;

        // Objects are matched by key, so members in another order also end up with this message.
        return difference(*actual, *expected, "").value_or("the same values in other text (spacing or number format)");
    }
}
