// Linked with one layer's whole library and the layers below it: the link itself is the check
// (cmake/layers.cmake), this program never runs.
int main() {
    return 0;
}
