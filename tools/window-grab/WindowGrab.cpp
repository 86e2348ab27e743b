// Keeps the pixels of one area of an X window, and compares two such pictures, so the
// end-to-end tests can tell whether two launches show the same thing there.
// Usage: window_grab grab WINDOW_ID X Y WIDTH HEIGHT OUT.ppm   (the area in the window's pixels)
//        window_grab differ A.ppm B.ppm
// grab writes a binary PPM picture; the display is the one DISPLAY names. differ prints how many
// pixels differ by more than 32 levels in a channel (every pixel when the sizes differ): the
// editor's animated glows shine through its panels by up to 12 levels, text changes by far more.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
    struct Picture
    {
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
    };

    int grab (Window window, int x, int y, int width, int height, const char* path)
    {
        auto* display = XOpenDisplay (nullptr);

        if (display == nullptr)
        {
            std::fprintf (stderr, "window_grab: no display\n");
            return 1;
        }

        auto* image = XGetImage (display, window, x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);

        if (image == nullptr)
        {
            std::fprintf (stderr, "window_grab: could not read the area\n");
            XCloseDisplay (display);
            return 1;
        }

        std::ofstream out (path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";

        // A 24-bit display's masks: red, green and blue in the low three bytes.
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
            {
                const auto pixel = XGetPixel (image, column, row);
                const char channels[] = { (char) ((pixel >> 16) & 0xff), (char) ((pixel >> 8) & 0xff), (char) (pixel & 0xff) };
                out.write (channels, 3);
            }

        XDestroyImage (image);
        XCloseDisplay (display);
        return out ? 0 : 1;
    }

    bool read (const char* path, Picture& picture)
    {
        std::ifstream in (path, std::ios::binary);
        std::string magic;
        int maxValue = 0;

        if (! (in >> magic >> picture.width >> picture.height >> maxValue) || magic != "P6" || maxValue != 255
            || picture.width <= 0 || picture.height <= 0 || picture.width > 10000 || picture.height > 10000)
            return false;

        in.get();
        picture.rgb.resize ((size_t) picture.width * (size_t) picture.height * 3);
        return (bool) in.read (reinterpret_cast<char*> (picture.rgb.data()), (std::streamsize) picture.rgb.size());
    }

    int differ (const char* pathA, const char* pathB)
    {
        Picture a, b;

        if (! read (pathA, a) || ! read (pathB, b))
        {
            std::fprintf (stderr, "window_grab: could not read both pictures\n");
            return 1;
        }

        if (a.width != b.width || a.height != b.height)
        {
            std::printf ("%d\n", std::max (a.width * a.height, b.width * b.height));
            return 0;
        }

        constexpr int tolerance = 32;
        int differing = 0;

        for (size_t i = 0; i < a.rgb.size(); i += 3)
        {
            bool differs = false;

            for (size_t c = 0; c < 3; ++c)
                differs = differs || std::abs ((int) a.rgb[i + c] - (int) b.rgb[i + c]) > tolerance;

            differing += differs ? 1 : 0;
        }

        std::printf ("%d\n", differing);
        return 0;
    }
}

int main (int argc, char** argv)
{
    if (argc == 8 && std::strcmp (argv[1], "grab") == 0)
        return grab ((Window) std::strtoul (argv[2], nullptr, 0), std::atoi (argv[3]), std::atoi (argv[4]),
                     std::atoi (argv[5]), std::atoi (argv[6]), argv[7]);

    if (argc == 4 && std::strcmp (argv[1], "differ") == 0)
        return differ (argv[2], argv[3]);

    std::fprintf (stderr, "usage: %s grab WINDOW_ID X Y WIDTH HEIGHT OUT.ppm\n"
                          "       %s differ A.ppm B.ppm\n", argv[0], argv[0]);
    return 2;
}
