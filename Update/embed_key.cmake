# Writes the PEM file KEY into the header OUT as kReleasePublicKey.
file(READ ${KEY} pem)
if(NOT pem MATCHES "-----BEGIN PUBLIC KEY-----")
  message(FATAL_ERROR "${KEY} is not a PEM public key")
endif()
file(WRITE ${OUT} "// Made from ${KEY} at build time.\n#pragma once\nnamespace update {\ninline constexpr char kReleasePublicKey[] = R\"pem(${pem})pem\";\n}\n")
