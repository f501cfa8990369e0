#pragma once

#include <memory>
#include <string>

// The page's WebGL 1 context on its canvas (GL ES 2 to the engine), made current on creation and
// destroyed with the object.
class WebGlContext {
public:
    // Null with the reason in why when the browser gives no WebGL.
    static std::unique_ptr<WebGlContext> create(const std::string& canvasSelector,
                                                std::string& why);
    ~WebGlContext();
    WebGlContext(const WebGlContext&) = delete;
    WebGlContext& operator=(const WebGlContext&) = delete;

private:
    explicit WebGlContext(int handle) : handle_(handle) {}
    int handle_;
};
