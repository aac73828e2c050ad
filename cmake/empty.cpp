// Placeholder so that a layer without modules yet still forms a library.
