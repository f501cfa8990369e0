#pragma once

// The Java classes the native side talks to, written down in one place. The Java side of the
// application (and our own test side under java/) uses exactly these names.
namespace JavaClasses {
constexpr const char* Activity = "com/moonpetal/princess/PrincessActivity";
constexpr const char* ShareBridge = "com/moonpetal/princess/ShareBridge";
constexpr const char* Analytics = "com/moonpetal/princess/Analytics";
// The Java side's renderer, which calls the renderer's native initialisation and frames.
constexpr const char* Renderer = "com/moonpetal/princess/PrincessRenderer";
// The activity's methods that take no arguments return the activity itself.
constexpr const char* ActivitySignature = "()Lcom/moonpetal/princess/PrincessActivity;";
constexpr const char* StringArgument = "(Ljava/lang/String;)V";
} // namespace JavaClasses
