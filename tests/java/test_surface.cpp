// The test host's GL surface for the Java test side: a headless GL ES 2 context current on the
// calling thread, which the test can lose and read back, as a device's surface would be.

#include "engine/render/egl/EglPbufferContext.h"

#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Surface {
    std::unique_ptr<engine::EglPbufferContext> context;
    int width = 0, height = 0;
};

Surface& surface() {
    static Surface theSurface;
    return theSurface;
}

bool makeContext(int width, int height) {
    std::string why;
    surface().context = engine::EglPbufferContext::create(width, height, &why);
    if (!surface().context) {
        std::fprintf(stderr, "test surface: %s\n", why.c_str());
        return false;
    }
    surface().width = width;
    surface().height = height;
    return true;
}

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_TestSurface_create(JNIEnv*, jclass, jint width, jint height) {
    return makeContext(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_TestSurface_loseContext(JNIEnv*, jclass) {
    int width = surface().width, height = surface().height;
    surface().context.reset();
    return makeContext(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jbyteArray JNICALL Java_TestSurface_readPixels(JNIEnv* env, jclass) {
    int w = surface().width, h = surface().height;
    std::vector<unsigned char> rows(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    jbyteArray out = env->NewByteArray(jsize(rows.size()));
    // GL gives the bottom row first.
    for (int y = 0; y < h; ++y)
        env->SetByteArrayRegion(
            out, jsize(size_t(y) * size_t(w) * 4), jsize(w * 4),
            reinterpret_cast<const jbyte*>(rows.data() + size_t(h - 1 - y) * size_t(w) * 4));
    return out;
}

JNIEXPORT void JNICALL Java_TestSurface_destroy(JNIEnv*, jclass) {
    surface().context.reset();
}

} // extern "C"
