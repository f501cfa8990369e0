/*
 * Shows one of up to three child sprites according to the item's enabled and selected state. The
 * sprites are owned by the children list; normal_, selected_ and disabled_ are plain pointers into
 * it and change only through replaceImage(). Whatever alters a picture or the state ends in
 * showCurrentImage(), which sets the visibility of all three again.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

std::shared_ptr<MenuItemImage>
MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal,
                                                     const std::string& selected,
                                                     const std::string& disabled,
                                                     Callback callback) {
    auto item = std::make_shared<MenuItemImage>();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

MenuItemImage::MenuItemImage() = default;

void MenuItemImage::setNormalImage(const std::string& file) {
    normal_ = replaceImage(normal_, file);
    // Only the normal picture sets the size, and so the area that can be pressed. Without one the
    // item gets a default Size, and selected or disabled pictures of another size do not change
    // it.
    setContentSize(normal_ ? normal_->getContentSize() : Size());
    showCurrentImage();
}

void MenuItemImage::setNormalImage(std::shared_ptr<Sprite> image) {
    normal_ = replaceImage(normal_, std::move(image));
    setContentSize(normal_ ? normal_->getContentSize() : Size());
    showCurrentImage();
}

void MenuItemImage::setSelectedImage(std::shared_ptr<Sprite> image) {
    selected_ = replaceImage(selected_, std::move(image));
    showCurrentImage();
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    selected_ = replaceImage(selected_, file);
    showCurrentImage();
}

void MenuItemImage::setDisabledImage(const std::string& file) {
    disabled_ = replaceImage(disabled_, file);
    showCurrentImage();
}

std::string MenuItemImage::currentImageFile() const {
    // Looks at the sprites' own visible flags, so it still names a file when the item or one of
    // its ancestors is hidden. With no picture showing, the result is empty.
    for (Sprite* image : {normal_, selected_, disabled_})
        if (image && image->isVisible())
            return image->getFileName();
    return std::string();
}

void MenuItemImage::selected() {
    // The base call comes first because showCurrentImage() reads the flag it sets.
    MenuItem::selected();
    showCurrentImage();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showCurrentImage();
}

void MenuItemImage::setOpacity(unsigned char o) {
    MenuItem::setOpacity(o);
    // The pictures are separate nodes with their own opacity, so the value is handed to hidden
    // ones too; otherwise the item would change opacity when its state changes.
    for (Sprite* image : {normal_, selected_, disabled_})
        if (image)
            image->setOpacity(o);
}

void MenuItemImage::enabledChanged() {
    showCurrentImage();
}

// The disabled picture while disabled, the selected one while pressed, else the normal one;
// a state without its own picture shows the normal one.
void MenuItemImage::showCurrentImage() {
    // A disabled item without a disabled picture falls back to the normal one even if it is still
    // marked as selected. If the normal picture is missing as well, shown is null and every
    // picture is hidden.
    Sprite* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_;
    for (Sprite* image : {normal_, selected_, disabled_})
        if (image)
            image->setVisible(image == shown);
}

Sprite* MenuItemImage::replaceImage(Sprite* old, const std::string& file) {
    return replaceImage(old, file.empty() ? nullptr : Sprite::create(file));
}

Sprite* MenuItemImage::replaceImage(Sprite* old, std::shared_ptr<Sprite> image) {
    // A picture that already hangs elsewhere cannot be ours as well: the old one stays.
    if (image && image->getParent()) {
        log("MenuItemImage: the picture already has a parent; kept the old one");
        return old;
    }
    // The old picture is removed only after the new one has been accepted, so a refused picture
    // leaves the item unchanged.
    if (old)
        removeChild(old);
    if (!image)
        return nullptr;
    // Anchored and placed at the lower-left corner, so the normal picture exactly covers the
    // item's content box.
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    image->setOpacity(getOpacity());
    addChild(image);
    // The raw pointer stays valid because addChild() has made this item an owner of the sprite.
    return image.get();
}

} // namespace engine
