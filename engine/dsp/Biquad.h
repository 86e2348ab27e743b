#pragma once

namespace tvl
{

/** Coefficients of one second-order section, already divided by a0; the default passes through. */
struct BiquadCoeffs
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

/** Normalises raw coefficients by a0. Any thread. */
inline BiquadCoeffs normaliseBiquad (float b0, float b1, float b2, float a0, float a1, float a2) noexcept
{
    return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
}

/**
    One second-order section in transposed direct form II. Starts as a pass-through with cleared
    memories; changing the coefficients keeps the memories, so a redesign does not click.
*/
class Biquad
{
public:
    /** Replaces the coefficients, keeping the memories. Audio thread. */
    void setCoefficients (const BiquadCoeffs& newCoeffs) noexcept { coeffs = newCoeffs; }

    /** The current coefficients. */
    const BiquadCoeffs& getCoefficients() const noexcept { return coeffs; }

    /** Clears the two memories. Audio thread. */
    void clear() noexcept { z1 = z2 = 0.0f; }

    /** Filters one sample. Audio thread. */
    float processSample (float x) noexcept
    {
        const float y = coeffs.b0 * x + z1;
        z1 = coeffs.b1 * x - coeffs.a1 * y + z2;
        z2 = coeffs.b2 * x - coeffs.a2 * y;
        return y;
    }

private:
    // derived coefficients
    BiquadCoeffs coeffs;

    // state
    float z1 = 0.0f, z2 = 0.0f;
};

} // namespace tvl
