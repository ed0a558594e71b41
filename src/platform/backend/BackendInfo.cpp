namespace pel { int backendPlaceholder() { return 0; } }
