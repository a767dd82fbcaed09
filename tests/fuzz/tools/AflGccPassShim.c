/* Loads AFL++'s GCC instrumentation plugin on a GCC whose configuration text differs from the
 * one the plugin was built against (Debian rebuilds of the same GCC release). The plugin
 * refuses any such compiler; this shim hands it GCC's version record with only the
 * configuration text replaced by the plugin's own. Release, date and phase are still checked
 * by the plugin. QLS_AFL_GCC_PASS is the real plugin; QLS_AFL_GCC_CONFIGURATION its text. */
#include <dlfcn.h>
#include <stdio.h>

int plugin_is_GPL_compatible;

struct plugin_gcc_version {
    const char* basever;
    const char* datestamp;
    const char* devphase;
    const char* revision;
    const char* configuration_arguments;
};

typedef int (*plugin_init_fn)(void* info, struct plugin_gcc_version* version);

int plugin_init(void* info, struct plugin_gcc_version* version)
{
    void* pass = dlopen(QLS_AFL_GCC_PASS, RTLD_NOW | RTLD_LOCAL);
    if (!pass) {
        fprintf(stderr, "afl pass shim: %s\n", dlerror());
        return 1;
    }
    plugin_init_fn init = (plugin_init_fn)dlsym(pass, "plugin_init");
    if (!init) {
        fprintf(stderr, "afl pass shim: no plugin_init in %s\n", QLS_AFL_GCC_PASS);
        return 1;
    }
    struct plugin_gcc_version adjusted = *version;
    adjusted.configuration_arguments = QLS_AFL_GCC_CONFIGURATION;
    return init(info, &adjusted);
}
