#pragma once

#include "generator/PresetBuilder.h"
#include "params/ParamSpec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

/** Expects every key of p to be a parameter identifier, holding text exactly for choice parameters,
    and every text to be one of that parameter's choice identifiers.
*/
inline void expectKnownParameters (const tvl::gen::P& p)
{
    for (const auto& [id, value] : p.params)
    {
        SCOPED_TRACE (id);
        const int index = tvl::findParam (id);

        if (index < 0)
        {
            ADD_FAILURE() << "not a parameter";
            continue;
        }

        const auto& spec = tvl::paramSpecs()[(size_t) index];
        EXPECT_EQ (value.isText, spec.kind == tvl::ParamKind::Choice);

        if (value.isText)
        {
            EXPECT_EQ (value.num, 0.0);
            const auto& text = value.text;   // clang 14 cannot capture a structured binding
            EXPECT_TRUE (std::any_of (spec.choices.begin(), spec.choices.end(),
                                      [&] (const tvl::Choice& c) { return c.id == text; }))
                << value.text;
        }
        else
        {
            EXPECT_TRUE (value.text.empty());
        }
    }
}

/** The number stored under id, or NaN with a failure when absent or a text. */
inline double numberAt (const tvl::gen::P& p, const std::string& id)
{
    const auto it = p.params.find (id);

    if (it == p.params.end() || it->second.isText)
    {
        ADD_FAILURE() << id << " holds no number";
        return std::numeric_limits<double>::quiet_NaN();
    }

    return it->second.num;
}

/** The text stored under id, or an empty string with a failure when absent or a number. */
inline std::string textAt (const tvl::gen::P& p, const std::string& id)
{
    const auto it = p.params.find (id);

    if (it == p.params.end() || ! it->second.isText)
    {
        ADD_FAILURE() << id << " holds no text";
        return {};
    }

    return it->second.text;
}
