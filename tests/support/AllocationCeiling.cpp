// In the sanitized build any single allocation above 1 GiB fails (gives null) instead of
// taking the memory: a reader that sizes a buffer from what a file claims then shows its
// fault as a failed read, not as gigabytes taken from a shared machine. Linked as an object
// by the suites that read hostile files.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=1024:allocator_may_return_null=1";
}
#endif
