// What the fake kit takes from POSIX and the Windows C runtime lacks.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif
// As POSIX: the trailing XXXXXX replaced, the folder made; nullptr on failure.
char* mkdtemp(char* pattern);
#ifdef __cplusplus
}
#endif
