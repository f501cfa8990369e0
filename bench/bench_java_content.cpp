// The content pack read two ways: from its folder through the engine's Files, and through the
// Java side's reader (ContentAssets.read in a JVM made inside this program, the bytes copied out
// of the Java array as the library must). Both read every file of the pack once an iteration;
// the ratio of the two is what reading from an application's packaged assets costs over a
// folder, apart from the asset manager itself. Run from a release build:
//   build/release/bench/bench_java_content --benchmark_repetitions=9
//   --benchmark_report_aggregates_only
// PRINCESS_CONTENT_DIR picks another pack than this build's.

#include "engine/base/ContentLimit.h"
#include "engine/base/Files.h"

#include <benchmark/benchmark.h>
#include <jni.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string packDir() {
    const char* dir = std::getenv("PRINCESS_CONTENT_DIR");
    return dir && *dir ? dir : PRINCESS_DEFAULT_CONTENT_DIR;
}

// Every file of the pack by its content name, in a fixed order.
const std::vector<std::string>& packNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        const fs::path root = packDir();
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file())
                out.push_back(fs::relative(it->path(), root).generic_string());
        std::sort(out.begin(), out.end());
        return out;
    }();
    return names;
}

void reportPack(benchmark::State& state, int64_t bytes) {
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["files"] = double(packNames().size());
}

void BM_ReadPackFromFolder(benchmark::State& state) {
    engine::Files files(packDir(), (fs::temp_directory_path() / "princess-bench-unused").string());
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& name : packNames()) {
            // Every file of the pack is well under the largest kind's ceiling.
            const engine::ContentLimit anyFile{"content file",
                                               engine::ContentLimit::kMaxSoundBytes};
            engine::ContentRead content = files.readContent(name, anyFile);
            if (!content) {
                state.SkipWithError(("cannot read " + name).c_str());
                return;
            }
            bytes += int64_t(content.bytes.size());
            benchmark::DoNotOptimize(content.bytes.data());
        }
    }
    reportPack(state, bytes);
}
BENCHMARK(BM_ReadPackFromFolder)->Unit(benchmark::kMillisecond);

#ifdef PRINCESS_BENCH_JAVA_CLASSES

// The one JVM a process may have, made at the first use and kept to the end.
struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass reader = nullptr;
    jmethodID read = nullptr;
    std::string why;

    Jvm() {
        std::string classPath = std::string("-Djava.class.path=") + PRINCESS_BENCH_JAVA_CLASSES;
        std::string folder = "-Dprincess.assets=" + packDir();
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = folder.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            why = "no JVM could be made";
            return;
        }
        jclass local = env->FindClass("com/moonpetal/princess/ContentAssets");
        if (local)
            read = env->GetStaticMethodID(local, "read", "(Ljava/lang/String;)[B");
        if (!local || !read) {
            env->ExceptionClear();
            why = "ContentAssets.read is not on the class path";
            return;
        }
        reader = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
};

Jvm& jvm() {
    static Jvm theJvm;
    return theJvm;
}

// One file through Java as the library reads it: the name as a Java string, the call, the bytes
// copied out of the array, every local reference given back.
bool readThroughJava(Jvm& java, const std::string& name, std::vector<unsigned char>& out) {
    JNIEnv* env = java.env;
    jstring text = env->NewStringUTF(name.c_str());
    auto bytes = static_cast<jbyteArray>(env->CallStaticObjectMethod(java.reader, java.read, text));
    env->DeleteLocalRef(text);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return false;
    }
    if (!bytes)
        return false;
    out.resize(size_t(env->GetArrayLength(bytes)));
    env->GetByteArrayRegion(bytes, 0, jsize(out.size()), reinterpret_cast<jbyte*>(out.data()));
    env->DeleteLocalRef(bytes);
    return true;
}

void BM_ReadPackThroughJava(benchmark::State& state) {
    Jvm& java = jvm();
    if (!java.reader) {
        state.SkipWithError(java.why.c_str());
        return;
    }
    std::vector<unsigned char> content;
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& name : packNames()) {
            if (!readThroughJava(java, name, content)) {
                state.SkipWithError(("cannot read " + name + " through Java").c_str());
                return;
            }
            bytes += int64_t(content.size());
            benchmark::DoNotOptimize(content.data());
        }
    }
    reportPack(state, bytes);
}
BENCHMARK(BM_ReadPackThroughJava)->Unit(benchmark::kMillisecond);

#else

void BM_ReadPackThroughJava(benchmark::State& state) {
    state.SkipWithError("built without a JDK: no JVM to read through");
}
BENCHMARK(BM_ReadPackThroughJava);

#endif

} // namespace

BENCHMARK_MAIN();
