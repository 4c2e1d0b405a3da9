// The one source of the targets that build the tests' precompiled headers:
// a target needs a file to compile before its header can be precompiled.
