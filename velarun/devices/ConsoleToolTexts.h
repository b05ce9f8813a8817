#pragma once

// Texts shown around starting the console tool, kept together so each exists once.
namespace velarun::console_tool_texts {

inline constexpr const char* kToolName = "orvosync";
inline constexpr const char* kNoProgramFolder = "cannot get working directory path!";
inline constexpr const char* kToolNotFound = "'%s' not found!\ncopy to:\n'%s'";
inline constexpr const char* kCannotStart = "cannot start\n'%s'\nin\n'%s'";
inline constexpr const char* kExecutionError = "Error %d during execution of '%s':\n%s";
inline constexpr const char* kUnknownError = "UNKNOWN_ERROR";
// The code the program gives a run that could not be started.
inline constexpr int kNotStartedCode = -1;
inline constexpr const char* kNotStartedName = "CMD_ERROR";

}  // namespace velarun::console_tool_texts
