// The dress-up shows what was chosen in the makeup, so its pictures of the items chosen here are
// decoded as they are chosen: the next button's dress-up decodes nothing in its build.

#include "MakeUpTest.h"

#include "engine/app/Engine.h"
#include "engine/render/TextureCache.h"

#include <string>

namespace {

struct ChoiceCase {
    const char* name;
    const char* tool;
    int page;
    const char* thumbnails;
    int item;
    const char* dressUpSprite;
    const char* dressUpPicture; // what the dress-up shows of the item
};

std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
    return out << c.name;
}

class MakeUpNextPictures : public MakeUpTest, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    engine::TextureCache& cache() { return sim().engine().textureCache(); }
};

TEST_P(MakeUpNextPictures, TheDressUpsPictureOfAChosenItemIsDecodedBeforeTheNextButton) {
    const ChoiceCase& c = GetParam();
    enterMakeUp();
    sim().wait(2);
    EXPECT_FALSE(cache().contains(c.dressUpPicture)) << "nothing chose it yet";
    chooseItem(c.tool, c.page, c.thumbnails, c.item);
    sim().frames(2);
    EXPECT_TRUE(cache().contains(c.dressUpPicture));
    EXPECT_EQ(cache().picturesWaiting(), 0u);

    const size_t decodedBefore = cache().picturesDecoded();
    tapNode("btn_Next");
    ASSERT_TRUE(waitForScene("Play_DressUp"));
    EXPECT_EQ(cache().picturesDecoded(), decodedBefore) << "the dress-up's build decoded pictures";
    EXPECT_EQ(image(c.dressUpSprite), c.dressUpPicture) << "she wears it in the dress-up";
}

INSTANTIATE_TEST_SUITE_P(
    Choices, MakeUpNextPictures,
    ::testing::Values(ChoiceCase{"Lipstick", "btn_Lipstick", 4, "thumb_Lipstick", 3, "img_Lips",
                                 "dressupLips_ (3).png"},
                      ChoiceCase{"Earrings", "btn_Earring", 4, "thumb_Earring", 5, "img_Earring",
                                 "DressUp_Earring_ (5).png"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

} // namespace
