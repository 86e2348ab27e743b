#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

/** Paints into a transparent image of width x height at scale (device pixels per unit). */
inline juce::Image paintToImage (int width, int height, float scale,
                                 const std::function<void (juce::Graphics&)>& painter)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale),
                       juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    painter (g);
    return image;
}

/** The component and its children as the screen would show them, at scale. */
inline juce::Image paintToImage (juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

/** The largest difference of one colour channel or alpha between two images of one size. */
inline int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            for (const auto d : { p.getAlpha() - q.getAlpha(), p.getRed() - q.getRed(),
                                  p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue() })
                largest = juce::jmax (largest, std::abs (d));
        }
    return largest;
}

/**
    Checks pixels of one image; every failed check also writes the image as a PNG beside the
    test's output (the current folder, named after the test), once per probe, for a look.
*/
class PixelProbe
{
public:
    explicit PixelProbe (const juce::Image& imageToProbe) : image (imageToProbe) {}

    ~PixelProbe()
    {
        if (! failed)
            return;

        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto file = juce::File::getCurrentWorkingDirectory()
                              .getChildFile (juce::String (test->test_suite_name()) + "." + test->name() + ".png");
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
        ADD_FAILURE() << "image written to " << file.getFullPathName();
    }

    /** Pixel (x, y) is expected within tolerance of every channel of expected (ARGB). Text and
        antialiased edges move by a few levels between font builds, hence the default. */
    void expectNear (int x, int y, juce::Colour expected, int tolerance = 8)
    {
        const auto actual = image.getPixelAt (x, y);
        const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
        const bool ok = near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
                     && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue());
        record (ok, x, y, actual, "near " + expected.toDisplayString (true));
    }

    /** Pixel (x, y) passes check; what describes the expectation in the failure message. */
    void expectThat (int x, int y, const std::function<bool (juce::Colour)>& check, const juce::String& what)
    {
        const auto actual = image.getPixelAt (x, y);
        record (check (actual), x, y, actual, what);
    }

private:
    void record (bool ok, int x, int y, juce::Colour actual, const juce::String& what)
    {
        if (ok)
            return;

        failed = true;
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                      << ", expected " << what;
    }

    juce::Image image;
    bool failed = false;
};
