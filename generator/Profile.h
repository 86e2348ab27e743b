#pragma once

#include <string>
#include <vector>

namespace tvl::gen
{

/** The few numbers and words that steer a preset for one genre. Owns nothing; copied freely. */
struct Profile
{
    double darkness;    // 0..1: lowers filter cutoffs and reverb damping
    double dirt;        // 0..1: drive amounts and the chance of distortion
    double space;       // 0..1: reverb and delay amounts
    double spread;      // 0..1: unison width of the wide roles
    const char* vibe;   // key of the naming word list
    const char* roles;  // weighted roles, "role:weight" tokens separated by single blanks
    double glitch;      // 0..1: chance of the beat-repeat effect
};

/** A genre name with its profile. */
struct GenreProfile
{
    std::string name;
    Profile profile;
};

/** The 79 genres in the program's genre order, "House" first; built on first use, thread-safe, never changes. */
const std::vector<GenreProfile>& profiles();

} // namespace tvl::gen
