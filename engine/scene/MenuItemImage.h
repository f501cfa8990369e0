#pragma once

#include "engine/scene/MenuItem.h"

#include <memory>
#include <string>

namespace engine {

class Sprite;

// A menu item drawn with a picture: the normal one, the selected one while pressed, and an
// optional disabled one. The item takes the normal picture's size.
class MenuItemImage : public MenuItem {
public:
    static std::shared_ptr<MenuItemImage> create(const std::string& normal,
                                                 const std::string& selected, Callback callback);
    static std::shared_ptr<MenuItemImage> create(const std::string& normal,
                                                 const std::string& selected,
                                                 const std::string& disabled, Callback callback);
    MenuItemImage();

    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    void setDisabledImage(const std::string& file);
    // The same with a picture made elsewhere (a rectangle cut from a file, say), which the item
    // takes as its child; null leaves the state without a picture of its own.
    void setNormalImage(std::shared_ptr<Sprite> image);
    void setSelectedImage(std::shared_ptr<Sprite> image);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    // The picture file now shown (for the simulator's dump).
    std::string currentImageFile() const;

    void selected() override;
    void unselected() override;
    void setOpacity(unsigned char o) override;

protected:
    void enabledChanged() override;

private:
    void showCurrentImage();
    Sprite* replaceImage(Sprite* old, const std::string& file);
    Sprite* replaceImage(Sprite* old, std::shared_ptr<Sprite> image);

    Sprite* normal_ = nullptr;
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
};

} // namespace engine
