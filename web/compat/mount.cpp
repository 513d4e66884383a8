// Linked into the browser build's test programs: its C library declares mount and umount but has neither.
// There, as for a user who may not mount, both refuse.
#include <sys/mount.h>

#include <cerrno>

extern "C" int mount(const char*, const char*, const char*, unsigned long, const void*) {
    errno = EPERM;
    return -1;
}

extern "C" int umount(const char*) {
    errno = EPERM;
    return -1;
}
