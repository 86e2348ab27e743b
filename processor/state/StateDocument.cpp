/*
 * Builds the nested objects of a saved state or preset from plain values. paramSection and
 * extraSection each make one part, which stateDocument or presetDocument then places under a root
 * with the format, version and header. Members appear in the order they are added, so moving an
 * add call changes the layout. Parameters at their default are left out, and readParamValue gives
 * the default back when it finds no member.
 */
#include "processor/state/StateDocument.h"

#include "params/ParamSpec.h"

#include <algorithm>
#include <cmath>

namespace
{
    juce::var newObject()
    {
        return juce::var (new juce::DynamicObject());
    }

    // object must hold an object made by newObject, because getDynamicObject gives null for any
    // other var. Copies of a var share that one object, so the property shows in all of them.
    void add (juce::var& object, const juce::Identifier& key, const juce::var& value)
    {
        object.getDynamicObject()->setProperty (key, value);
    }

    bool isDefaultTriangle (const std::vector<LfoPoint>& points) noexcept
    {
        static constexpr float expected[3][3] { { 0.0f, -1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, -1.0f, 0.0f } };

        if (points.size() != 3)
            return false;

        // Exact comparison inside a negation: a NaN coordinate equals nothing, so such a shape
        // counts as changed and is written.
        for (size_t i = 0; i < 3; ++i)
            if (! (points[i].x == expected[i][0] && points[i].y == expected[i][1] && points[i].curve == expected[i][2]))
                return false;

        return true;
    }

    juce::var pointArray (const std::vector<LfoPoint>& points)
    {
        juce::Array<juce::var> array;

        for (const auto& p : points)
            array.add (juce::Array<juce::var> { (double) p.x, (double) p.y, (double) p.curve });

        return array;
    }

    juce::var macroArray (const juce::StringArray& names)
    {
        juce::Array<juce::var> array;

        for (const auto& name : names)
            array.add (name);

        return array;
    }
}

juce::var StateDocument::paramSection (const std::vector<float>& plainValues)
{
    const auto& specs = tvl::paramSpecs();
    // The loop indexes plainValues up to the size of specs, so the two must match; the assertion
    // tests this in debug builds only.
    jassert (plainValues.size() == specs.size());
    auto section = newObject();

    for (size_t i = 0; i < specs.size(); ++i)
    {
        const auto& spec = specs[i];
        const float v = plainValues[i];

        // The tolerance is a hundred-thousandth of the range: for 0 to 1000 with a default of 500
        // it is 0.01, so 500.005 is left out and 500.02 is written.
        if (std::abs (v - spec.defaultValue) <= (spec.max - spec.min) * 0.00001f)
            continue;

        if (spec.kind == tvl::ParamKind::Choice)
        {
            // Limited to the list and then cut, not rounded: 1.7 gives choice 1. Storing the
            // identifier keeps the meaning when the choices are reordered.
            const int k = (int) juce::jlimit (0.0f, (float) spec.choices.size() - 1.0f, v);
            add (section, juce::String (spec.id), juce::String (spec.choices[(size_t) k].id));
        }
        else
        {
            add (section, juce::String (spec.id), (double) v);
        }
    }

    return section;
}

float StateDocument::tableScale (const tvl::WavetableData& table) noexcept
{
    float scale = kMinTableScale;

    // std::max keeps its first argument when the comparison fails, so a NaN sample leaves scale as
    // it was; with the arguments swapped, NaN would get through.
    for (const auto& frame : table.frames)
        for (const float x : frame)
            scale = std::max (scale, std::abs (x));

    return scale;
}

juce::int16 StateDocument::quantiseSample (float sample, float scale) noexcept
{
    // std::round takes halves away from zero; a NaN sample is stored as silence rather than
    // reaching an undefined conversion.
    const float q = std::round (sample / scale * 32767.0f);
    // q == q is false only for NaN. At scale 1 a sample of -0.5 becomes -16383.5 and is stored as
    // -16384.
    return q == q ? (juce::int16) juce::jlimit (-32767.0f, 32767.0f, q) : (juce::int16) 0;
}

juce::var StateDocument::tableObject (const tvl::WavetableData& table)
{
    const float scale = tableScale (table);
    juce::MemoryBlock bytes (table.frames.size() * (size_t) tvl::kFrameSize * 2);
    auto* out = static_cast<juce::uint8*> (bytes.getData());

    for (const auto& frame : table.frames)
    {
        jassert (frame.size() == (size_t) tvl::kFrameSize);

        for (int i = 0; i < tvl::kFrameSize; ++i)
        {
            // Low byte first on any machine, as readTable expects: -2 becomes 0xfffe and is stored
            // as fe ff.
            const auto q = (juce::uint16) quantiseSample (frame[(size_t) i], scale);
            *out++ = (juce::uint8) (q & 0xff);
            *out++ = (juce::uint8) (q >> 8);
        }
    }

    auto object = newObject();
    add (object, "name", juce::String (table.name));
    add (object, "frames", (int) table.frames.size());
    add (object, "scale", (double) scale);
    add (object, "data", juce::Base64::toBase64 (bytes.getData(), bytes.getSize()));
    return object;
}

juce::var StateDocument::extraSection (const std::array<tvl::WavetableData, tvl::kNumOscs>& tables,
                                       const std::array<std::vector<LfoPoint>, tvl::kNumLfos>& lfoPoints,
                                       const int fxOrder[tvl::kNumFxModules])
{
    auto tableSection = newObject();

    for (size_t slot = 0; slot < tables.size(); ++slot)
        if (! tables[slot].frames.empty())
            add (tableSection, kOscKeys[slot], tableObject (tables[slot]));

    auto shapes = newObject();

    for (size_t lfo = 0; lfo < lfoPoints.size(); ++lfo)
        if (! isDefaultTriangle (lfoPoints[lfo]))
            add (shapes, "lfo" + juce::String ((int) lfo + 1), pointArray (lfoPoints[lfo]));

    juce::Array<juce::var> order;

    for (int i = 0; i < tvl::kNumFxModules; ++i)
    {
        const int module = fxOrder[i];
        // The range test comes before the cast. A number outside it still fills its place with an
        // empty text, so the array keeps kNumFxModules entries.
        order.add (juce::isPositiveAndBelow (module, tvl::kNumFxModules) ? tvl::fxModuleId ((tvl::FxModule) module) : "");
    }

    auto extra = newObject();
    add (extra, "tables", tableSection);
    add (extra, "lfoShapes", shapes);
    add (extra, "fxOrder", order);
    return extra;
}

juce::var StateDocument::stateDocument (const juce::var& params, const juce::var& extra, const PresetInfo& header)
{
    // The header sits one level down here but at the root in presetDocument; readHeader can read
    // either object.
    auto preset = newObject();
    add (preset, "name", header.name);
    add (preset, "genre", header.genre);
    add (preset, "category", header.category);
    add (preset, "macros", macroArray (header.macroNames));

    auto root = newObject();
    add (root, "format", "tonvale-state");
    add (root, "version", 2);
    add (root, "params", params);
    add (root, "extra", extra);
    add (root, "preset", preset);
    return root;
}

juce::var StateDocument::presetDocument (const PresetInfo& header, const juce::String& author,
                                         const juce::var& params, const juce::var& extra)
{
    auto root = newObject();
    add (root, "format", "tonvale-preset");
    add (root, "version", 2);
    add (root, "name", header.name);
    add (root, "genre", header.genre);
    add (root, "category", header.category);
    add (root, "author", author);
    add (root, "macros", macroArray (header.macroNames));
    add (root, "params", params);

    if (extra.isObject())
        add (root, "extra", extra);

    return root;
}
