// Linked into the executables of a build that allocates through jemalloc (see CMakeLists.txt).
// jemalloc reads this at its start: back the heap and its own records with transparent huge
// pages where the system hands them out on request; elsewhere it keeps to small pages.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:auto";
}
