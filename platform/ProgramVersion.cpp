/*
 * Returns the version text that the build defines as VH_PROGRAM_VERSION.
 */
#include "platform/ProgramVersion.h"

const char* GetProgramVersion()
{
    return VH_PROGRAM_VERSION;
}
