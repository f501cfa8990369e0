// A device reads pictures as the web page does: PNG through stb_image, with the same checks and
// the same log lines, and a TIFF (which a particle file may embed) refused as not a PNG.

#include "services_test_support.h"

#include "engine/render/Image.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/PngEncoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DevicePictures : public ::testing::Test {
protected:
    // The lines about pictures: the engine says other things as it starts.
    std::vector<std::string> pictureLines() {
        std::vector<std::string> lines;
        for (const std::string& line : engine_.logLines())
            if (line.rfind("picture ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    services_test::ScratchDir dir_;
    services_test::EngineForLogs engine_{dir_};
};

TEST_F(DevicePictures, AnEmbeddedTiffIsRefusedAsOnTheWebPage) {
    const unsigned char tiff[] = {'I', 'I', '*', 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const engine::Image image =
        engine::decodePicture(std::vector<unsigned char>(tiff, tiff + sizeof tiff), "embedded.tif");
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(pictureLines(),
              std::vector<std::string>{
                  "picture \"embedded.tif\" could not be decoded: not a PNG picture"});
}

TEST_F(DevicePictures, APngItWroteComesBackPixelForPixel) {
    engine::Image drawn(3, 2);
    for (int i = 0; i < 3 * 2 * 4; ++i)
        drawn.data()[i] = static_cast<unsigned char>(i * 10 + 5);
    std::vector<unsigned char> png;
    std::string why;
    ASSERT_TRUE(engine::encodePng(drawn, png, why)) << why;
    const engine::Image read = engine::decodePicture(png, "drawn.png");
    ASSERT_EQ(read.width(), 3);
    ASSERT_EQ(read.height(), 2);
    for (int i = 0; i < 3 * 2 * 4; ++i)
        EXPECT_EQ(read.data()[i], drawn.data()[i]) << i;
    EXPECT_TRUE(pictureLines().empty());
}

} // namespace
