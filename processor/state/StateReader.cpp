/*
 * Turns document text into a tree and then into typed values, giving defaults instead of errors.
 * parseDocument comes first; formatOf tells which kind of document the tree is, and the other
 * readers each take one member of it. They lean on readNumber and readText, which settle what
 * counts as missing, so a void var from an absent key can be passed straight in. Nothing is kept
 * between calls.
 */
#include "processor/state/StateReader.h"

#include "processor/state/JsonPreflight.h"

#include <algorithm>
#include <cmath>

namespace
{
    std::optional<float> readFloat (const juce::var& value)
    {
        const auto number = StateReader::readNumber (value);

        if (! number)
            return {};

        // A finite double can still be too large here: 1e39 becomes infinite as a float and is
        // treated as missing.
        const auto f = (float) *number;
        return std::isfinite (f) ? std::optional<float> (f) : std::nullopt;
    }
}

juce::var StateReader::parseDocument (const juce::String& json, int maxMembers)
{
    // The text parsed is the one the preflight hands back, not json itself. A refusal gives a void
    // var, for which formatOf answers unknown.
    const auto parsable = preflightJson (json, { kMaxNesting, maxMembers });
    return parsable ? juce::JSON::parse (*parsable) : juce::var();
}

StateReader::Format StateReader::formatOf (const juce::var& root)
{
    const auto format = readText (root["format"], {});

    if (format == "tonvale-state")
        return Format::state;

    if (format == "tonvale-preset")
        return Format::preset;

    return Format::unknown;
}

std::optional<double> StateReader::readNumber (const juce::var& value)
{
    // Tested before the conversion, which would turn a missing value into 0 and hide it from the
    // callers' value_or.
    if (value.isVoid() || value.isUndefined())
        return {};

    const auto number = (double) value;
    return std::isfinite (number) ? std::optional<double> (number) : std::nullopt;
}

juce::String StateReader::readText (const juce::var& value, const juce::String& fallback)
{
    // The framework's text of an object or array is its address, which no document means.
    if (value.isVoid() || value.isUndefined() || value.isObject() || value.isArray()
        || (value.isDouble() && ! std::isfinite ((double) value)))
        return fallback;

    // An empty string counts as present, so a document can hold an empty name without getting the
    // fallback.
    return value.toString();
}

PresetInfo StateReader::readHeader (const juce::var& source)
{
    PresetInfo header { "Init", {}, {}, juce::StringArray ("", "", "", "") };

    if (! source.isObject())
        return header;

    header.name = readText (source["name"], "Init");
    header.genre = readText (source["genre"], {});
    header.category = readText (source["category"], {});

    // The list stays at four names: a shorter array leaves the rest empty, a fifth entry is
    // ignored, and an unreadable entry becomes empty without shifting the others.
    if (const auto* macros = source["macros"].getArray())
        for (int j = 0; j < juce::jmin (macros->size(), header.macroNames.size()); ++j)
            header.macroNames.set (j, readText (macros->getReference (j), {}));

    return header;
}

tvl::WavetableData StateReader::readTable (const juce::var& object)
{
    tvl::WavetableData table;

    if (! object.isObject())
        return table;

    table.name = readText (object["name"], "User").toStdString();
    // Limited while still a double, so a huge or negative count never reaches the conversion to
    // int; 2.9 is cut to 2.
    const auto frameCount = (int) juce::jlimit (0.0, (double) kMaxTableFrames, readNumber (object["frames"]).value_or (0.0));
    // The most negative 16-bit sample reads as 32768 / 32767 of the scale.
    const auto readScale = readFloat (object["scale"]);
    // A scale of 999950 passes, as its largest sample is about 999980.5; 1000000 goes just over
    // the limit and is replaced by 1.
    const float scale = readScale && std::abs (*readScale) * (32768.0f / 32767.0f) <= kMaxTableSample ? *readScale : 1.0f;

    juce::MemoryOutputStream decoded;

    if (! juce::Base64::convertFromBase64 (decoded, readText (object["data"], {})))
        return table;

    constexpr size_t frameBytes = (size_t) tvl::kFrameSize * 2;
    const auto* bytes = static_cast<const juce::uint8*> (decoded.getData());
    // The smaller of the declared count and the whole frames present, so the loop below stays
    // inside the decoded bytes: 3 declared with data for 2.5 gives 2.
    const size_t numFrames = std::min ((size_t) frameCount, decoded.getDataSize() / frameBytes);
    table.frames.resize (numFrames, std::vector<float> ((size_t) tvl::kFrameSize));

    for (auto& frame : table.frames)
    {
        for (auto& sample : frame)
        {
            // The step through uint16 to int16 restores the sign: fe ff is 0xfffe, which reads as
            // -2.
            const auto q = (juce::int16) (juce::uint16) (bytes[0] | (bytes[1] << 8));
            sample = ((float) q / 32767.0f) * scale;
            bytes += 2;
        }
    }

    return table;
}

std::vector<LfoPoint> StateReader::readLfoPoints (const juce::var& member)
{
    std::vector<LfoPoint> points;

    if (const auto* elements = member.getArray())
    {
        for (const auto& element : *elements)
        {
            const auto* p = element.getArray();

            if (p == nullptr || p->size() != 3)
                continue;

            // A drawn point never leaves the editor's ranges, so a document's may not either.
            const auto inRange = [p] (int member, float low, float high)
            {
                // The 0 for an unreadable coordinate lies within all three ranges, so the clamp
                // leaves it alone; an x of 1.5 becomes 1.
                return std::clamp (readFloat (p->getReference (member)).value_or (0.0f), low, high);
            };

            points.push_back ({ inRange (0, 0.0f, 1.0f), inRange (1, -1.0f, 1.0f), inRange (2, -1.0f, 1.0f) });
        }
    }

    return points;
}

std::array<int, tvl::kNumFxModules> StateReader::readFxOrder (const juce::var& member)
{
    std::array<int, tvl::kNumFxModules> order {};
    std::array<bool, tvl::kNumFxModules> taken {};
    // Both the count of modules placed and the next free index in order. With four modules, the
    // list 2, 0, 2 places 2 and 0, skips the repeat, and the last loop adds 1 and 3.
    int numTaken = 0;

    if (const auto* ids = member.getArray())
    {
        for (const auto& id : *ids)
        {
            if (numTaken == tvl::kNumFxModules)
                break;

            const int module = tvl::fxModuleFromId (readText (id, {}).toStdString());

            if (juce::isPositiveAndBelow (module, tvl::kNumFxModules) && ! taken[(size_t) module])
            {
                taken[(size_t) module] = true;
                order[(size_t) numTaken++] = module;
            }
        }
    }

    for (int module = 0; module < tvl::kNumFxModules; ++module)
        if (! taken[(size_t) module])
            order[(size_t) numTaken++] = module;

    return order;
}

float StateReader::readParamValue (const tvl::ParamSpec& spec, const juce::var& member)
{
    if (spec.kind == tvl::ParamKind::Choice && member.isString())
    {
        const auto id = member.toString().toStdString();

        for (size_t k = 0; k < spec.choices.size(); ++k)
            if (spec.choices[k].id == id)
                return (float) k;

        // A text that matches no identifier ends here and is never tried as a number, so "3" does
        // not select choice 3 unless that is an identifier.
        return spec.defaultValue;
    }

    // Clamped before narrowing, so a number beyond single precision lands on the range's end
    // as the parameter's own clamping would put it.
    if (const auto number = readNumber (member))
        return (float) juce::jlimit ((double) spec.min, (double) spec.max, *number);

    return spec.defaultValue;
}
