// narvo-sample-image: writes the sample parameter image (928 raw bytes) to FILE, for narvo-sim's
// --image. It refuses to write an image holding a value outside its range.

#include "model/ImageRanges.h"
#include "support/SampleImage.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: narvo-sample-image FILE\n");
        return 2;
    }
    const UnitImage image = SampleImage();
    if (const auto fault = FindOutOfRange(image, 0)) {
        std::fprintf(stderr, "narvo-sample-image: %s\n", fault->Describe().c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "narvo-sample-image: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
