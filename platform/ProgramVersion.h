#pragma once
// The version of every program of this build, set once by the project.

// "1.2.3".
const char* GetProgramVersion();
